/*
 * Tests Sherlog, which passes each message to a log sink and also counts it in a table keyed by
 * level, file, function, line and message. Before every test, init clears the table and installs a
 * fresh fake sink, so counts and captured lines start from zero. The tests cover merging of
 * repeats, the twenty-entry report, the capped table and its eviction order, and disabled levels.
 * They also cover formatting of several message types, source locations, concurrent use and the
 * standard-error sink.
 */
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StandardErrorLogSink.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/StandardErrorCapture.h"
#include "tests/Support/TestMain.h"

#include <QThread>
#include <QUuid>

using namespace Brannox;
using Tirvelle::Test::captureStandardError;
using Tirvelle::Test::FakeLogSink;

namespace {

struct Err
{
    int code;
};

// Lets Err be logged through QDebug, which the any-type test expects to print as Err(7).
QDebug operator<<(QDebug debug, const Err& err)
{
    return debug << "Err(" << err.code << ")";
}

} // namespace

class SherlogTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeLogSink> m_sink;

private Q_SLOTS:
    void init()
    {
        Sherlog::clear();
        m_sink = std::make_shared<FakeLogSink>();
        Sherlog::setSink(m_sink);
    }

    void repeatsShareOneEntry()
    {
        // Identical calls merge into one entry whose count grows.
        for (int i = 0; i < 3; ++i)
            Sherlog::error("Boom", "Tirvelle/WidgetsScreen", "add(widget:animationStarts:)", 42);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        // The wait puts the fourth call after before, so the entry's date must follow the latest
        // call.
        QTest::qWait(2);
        Sherlog::error("Boom", "Tirvelle/WidgetsScreen", "add(widget:animationStarts:)", 42);
        QCOMPARE(Sherlog::generateReport(),
                 QStringLiteral("Error Tirvelle/WidgetsScreen add(widget:animationStarts:) 42: "
                                "Boom [4]"));
        QCOMPARE(Sherlog::entries().size(), 1);
        QVERIFY(Sherlog::entries().first().date >= before);
        // Every call still reaches the sink; only the table merges.
        QCOMPARE(m_sink->lines().size(), 4);
    }

    void distinctPlacesAndLevelsAreDistinctEntries()
    {
        Sherlog::error("Same", "F", "f()", 1);
        Sherlog::error("Same", "F", "f()", 2);
        Sherlog::warning("Same", "F", "f()", 1);
        Sherlog::info("Same", "F", "g()", 1);
        Sherlog::info("Same", "G", "f()", 1);
        Sherlog::debug("Same", "F", "f()", 1);
        // The report lists entries oldest first, one per line, starting with the level name and
        // ending with the count in brackets.
        QCOMPARE(Sherlog::generateReport(), QStringLiteral("Error F f() 1: Same [1]\n"
                                                           "Error F f() 2: Same [1]\n"
                                                           "Warning F f() 1: Same [1]\n"
                                                           "Info F g() 1: Same [1]\n"
                                                           "Info G f() 1: Same [1]"));
        // The debug line reaches the log but not the table.
        QCOMPARE(m_sink->lines().size(), 6);
        QCOMPARE(m_sink->lines().last().level, LogLevel::Debug);
    }

    void reportKeepsTheTwentyNewestOldestFirst()
    {
        for (int i = 0; i < 25; ++i)
            Sherlog::info(QStringLiteral("m%1").arg(i), "F", "f()", i);
        QStringList expected;
        for (int i = 5; i < 25; ++i)
            expected.append(QStringLiteral("Info F f() %1: m%1 [1]").arg(i));
        QCOMPARE(Sherlog::generateReport(), expected.join(u'\n'));

        // An entry that fell out comes back as the newest, with its count carried on.
        Sherlog::info(QStringLiteral("m0"), "F", "f()", 0);
        const QStringList lines = Sherlog::generateReport().split(u'\n');
        QCOMPARE(lines.size(), 20);
        // m0 moved to the newest end, pushing m5 out of the last twenty, so the report now starts
        // at m6.
        QCOMPARE(lines.first(), QStringLiteral("Info F f() 6: m6 [1]"));
        QCOMPARE(lines.last(), QStringLiteral("Info F f() 0: m0 [2]"));
    }

    // An empty table gives an empty string, not a blank line.
    void emptyTableGivesEmptyReport() { QCOMPARE(Sherlog::generateReport(), QString()); }

    void multiLineMessagesStayWhole()
    {
        Sherlog::warning(QStringLiteral("first\nsecond"), "F", "f()", 7);
        // Newlines in a message are kept, so one entry can span several report lines.
        QCOMPARE(Sherlog::generateReport(), QStringLiteral("Warning F f() 7: first\nsecond [1]"));
    }

    void tableIsCappedOldestGoFirst()
    {
        // kCapacity + 50 distinct messages evict m0 to m49; refreshing m60 moves it to the newest
        // end, so one more message evicts m50 and leaves m51 oldest.
        for (int i = 0; i < Sherlog::kCapacity + 50; ++i)
            Sherlog::info(QStringLiteral("m%1").arg(i), "F", "f()", 1);
        // Refreshing an old entry keeps it from eviction.
        Sherlog::info(QStringLiteral("m60"), "F", "f()", 1);
        Sherlog::info(QStringLiteral("new"), "F", "f()", 1);
        const QList<Sherlog::Entry> entries = Sherlog::entries();
        QCOMPARE(entries.size(), Sherlog::kCapacity);
        QCOMPARE(entries.first().message, QStringLiteral("m51"));
        QCOMPARE(entries.at(entries.size() - 2).message, QStringLiteral("m60"));
        QCOMPARE(entries.at(entries.size() - 2).count, 2);
        QCOMPARE(entries.last().message, QStringLiteral("new"));
    }

    void disabledLevelIsStillCounted()
    {
        m_sink->disable(LogLevel::Info);
        Sherlog::info("quiet", "F", "f()", 1);
        // The sink skips a disabled level, but the table still counts it.
        QVERIFY(m_sink->lines().isEmpty());
        QCOMPARE(Sherlog::generateReport(), QStringLiteral("Info F f() 1: quiet [1]"));
    }

    void messagesOfAnyType()
    {
        Sherlog::error(42, "F", "f()", 1);
        Sherlog::error(2.5, "F", "f()", 2);
        Sherlog::error(std::string("std"), "F", "f()", 3);
        Sherlog::error(Err{7}, "F", "f()", 4);
        Sherlog::error(QUuid(), "F", "f()", 5);
        Sherlog::error(true, "F", "f()", 6);
        // A bool prints as true, a null UUID with braces, and Err through its QDebug operator.
        QCOMPARE(m_sink->texts(), QStringList({"42", "2.5", "std", "Err(7)",
                                               "{00000000-0000-0000-0000-000000000000}", "true"}));
    }

    void sourceLocationNamesModuleFileAndFunction()
    {
        // The next call gives no location, so the reported file is module slash base name, without
        // directory or extension.
        const qint64 line = __LINE__ + 1;
        Sherlog::warning("here");
        const LogOrigin origin = m_sink->lines().first().origin;
        QCOMPARE(origin.file, QStringLiteral("Brannox/tst_Sherlog"));
        QCOMPARE(origin.function,
                 QStringLiteral("SherlogTest::sourceLocationNamesModuleFileAndFunction()"));
        QCOMPARE(origin.line, line);
    }

    void callableFromManyThreads()
    {
        QList<QThread*> threads;
        for (int t = 0; t < 8; ++t) {
            // Eight threads each log 500 messages cycling through ten texts, so each text is
            // logged 8 × 50 = 400 times; a lost update shows as a smaller count.
            threads.append(QThread::create([] {
                for (int i = 0; i < 500; ++i)
                    Sherlog::info(QStringLiteral("m%1").arg(i % 10), "F", "f()", 1);
            }));
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(20000));
            delete thread;
        }
        const QList<Sherlog::Entry> entries = Sherlog::entries();
        QCOMPARE(entries.size(), 10);
        for (const auto& entry : entries)
            QCOMPARE(entry.count, 400);
    }

    // The sink every program starts with: one line on standard error.
    void standardErrorSinkWritesTheLine()
    {
        const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString identifier = QStringLiteral("tirvelle-test-") + marker.left(8);
        StandardErrorLogSink sink(identifier);
        // This sink writes errors but not debug lines.
        QVERIFY(sink.isEnabled(LogLevel::Error));
        QVERIFY(!sink.isEnabled(LogLevel::Debug));
        // The line is the identifier, [Brannox], the level and the message, then file, function
        // and line in brackets, ending in a newline.
        QCOMPARE(captureStandardError([&] {
                     sink.write(LogLevel::Warning, marker, {"Brannox/Test", "f()", 9});
                 }),
                 identifier + "[Brannox] Warning: " + marker + " (Brannox/Test f():9)\n");
    }
};

TIRVELLE_TEST_MAIN(SherlogTest)
#include "tst_Sherlog.moc"
