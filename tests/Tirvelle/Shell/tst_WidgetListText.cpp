#include "Tirvelle/Shell/WidgetListText.h"

#include "Brannox/Foundation/Sherlog.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/Python.h"
#include "tests/Support/TestMain.h"

#include <QColor>

#include <cmath>
#include <limits>

using namespace Tirvelle;
using Brannox::Components;

namespace {

// python3 reads the text and writes it back compactly with sorted keys; a text that Qt wrote
// compactly with its sorted keys must come back unchanged.
QString pythonRoundTrip(const QString& text)
{
    return Test::runPython(QStringLiteral("import sys, json\n"
                                          "value = json.loads(sys.stdin.read())\n"
                                          "sys.stdout.write(json.dumps(value, separators=(',', "
                                          "':'), sort_keys=True, ensure_ascii=False))\n"),
                           {}, text.toUtf8());
}

} // namespace

class WidgetListTextTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<Test::FakeLogSink> m_log;
    std::shared_ptr<Brannox::LogSink> m_previousLog;

private Q_SLOTS:
    void init()
    {
        m_log = std::make_shared<Test::FakeLogSink>();
        m_previousLog = Brannox::Sherlog::setSink(m_log);
    }
    void cleanup() { Brannox::Sherlog::setSink(m_previousLog); }

    void writesOneCompactArrayWithTheKind()
    {
        QCOMPARE(WidgetListText::encode({}), QStringLiteral("[]"));
        const QList<StoredWidget> widgets{
            {"clock",
             Components{{"size", "medium"},
                        {"type", "notes"}, // replaced by the kind
                        {"positions", QVariantList{Components{{"x", qint64(10)}, {"y", 2.5}}}},
                        {"title", QStringLiteral("Zürich \"night\" / ☃")},
                        {"flags", QVariantList{true, false}},
                        {"nothing", QVariant::fromValue(nullptr)}}},
            {"notes", Components{}},
        };
        const QString text = WidgetListText::encode(widgets);
        QCOMPARE(pythonRoundTrip(text), text);
        QVERIFY(text.startsWith(QStringLiteral("[{")));
        QVERIFY(text.contains(QStringLiteral("\"type\":\"clock\"")));
        QVERIFY(!text.contains(QStringLiteral("\"type\":\"notes\",\"")));

        const auto decoded = WidgetListText::decode(text);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), 2);
        QCOMPARE(decoded->at(0).type, QStringLiteral("clock"));
        Components expected = widgets[0].components;
        expected.insert("type", "clock");
        QCOMPARE(decoded->at(0).components, expected);
        QCOMPARE(decoded->at(1).components, (Components{{"type", "notes"}}));
        QVERIFY(m_log->lines().isEmpty());
    }

    // Nothing the components hold can make the list partial or unreadable: a value JSON cannot
    // hold is logged and its key left out, and every widget is still written.
    void valuesJsonCannotHoldAreLeftOut_data()
    {
        QTest::addColumn<QVariant>("bad");
        QTest::addColumn<QString>("loggedKey");
        QTest::addColumn<QString>("keptInstead"); // what stays under "bad", or empty
        QTest::newRow("date") << QVariant(QDateTime::currentDateTimeUtc()) << "bad"
                              << "";
        QTest::newRow("data") << QVariant(QByteArray("\x01\x02")) << "bad"
                              << "";
        QTest::newRow("colour") << QVariant(QColor(Qt::red)) << "bad"
                                << "";
        QTest::newRow("not a number") << QVariant(std::nan("")) << "bad"
                                      << "";
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << "bad"
                                  << "";
        QTest::newRow("huge unsigned") << QVariant(std::numeric_limits<quint64>::max()) << "bad"
                                       << "";
        QTest::newRow("no value") << QVariant() << "bad"
                                  << "";
        QTest::newRow("list holding a date")
            << QVariant(QVariantList{1, QDateTime::currentDateTimeUtc()}) << "bad"
            << "";
        QTest::newRow("dictionary holding a date")
            << QVariant(Components{{"ok", 1}, {"when", QDateTime::currentDateTimeUtc()}})
            << "bad.when"
            << "{\"ok\":1}";
    }

    void valuesJsonCannotHoldAreLeftOut()
    {
        QFETCH(QVariant, bad);
        QFETCH(QString, loggedKey);
        QFETCH(QString, keptInstead);
        const QList<StoredWidget> widgets{
            {"clock", Components{{"size", "small"}, {"bad", bad}}},
            {"timer", Components{{"size", "large"}}},
        };
        const QString text = WidgetListText::encode(widgets);
        QCOMPARE(pythonRoundTrip(text), text);
        const QString expectedBad =
            keptInstead.isEmpty() ? QString() : QStringLiteral("\"bad\":") + keptInstead + u',';
        QCOMPARE(text, QStringLiteral("[{%1\"size\":\"small\",\"type\":\"clock\"},"
                                      "{\"size\":\"large\",\"type\":\"timer\"}]")
                           .arg(expectedBad));
        QCOMPARE(m_log->lines().size(), 1);
        QCOMPARE(m_log->lines().first().level, Brannox::LogLevel::Error);
        QVERIFY2(m_log->lines().first().text.contains(QStringLiteral("\"%1\"").arg(loggedKey)),
                 qPrintable(m_log->lines().first().text));
        QVERIFY(m_log->lines().first().text.contains(QStringLiteral("clock")));
    }

    void readsOnlyAnArrayOfDictionaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("types"); // empty + invalid: none
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty array") << "[]" << QStringList{} << true;
        QTest::newRow("not JSON") << "[{" << QStringList{} << false;
        QTest::newRow("empty text") << "" << QStringList{} << false;
        QTest::newRow("an object") << "{\"type\":\"clock\"}" << QStringList{} << false;
        QTest::newRow("an element that is not an object")
            << "[{\"type\":\"clock\"},3]" << QStringList{} << false;
        QTest::newRow("missing or mistyped type skipped")
            << "[{\"type\":\"clock\"},{\"size\":\"small\"},{\"type\":7},{\"type\":\"Clock\"}]"
            << QStringList{"clock", "Clock"} << true;
        QTest::newRow("trailing text") << "[] x" << QStringList{} << false;
    }

    void readsOnlyAnArrayOfDictionaries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, types);
        QFETCH(bool, valid);
        const auto decoded = WidgetListText::decode(text);
        QCOMPARE(decoded.has_value(), valid);
        if (!decoded)
            return;
        QStringList found;
        for (const StoredWidget& widget : *decoded)
            found.append(widget.type);
        QCOMPARE(found, types);
    }
};

TIRVELLE_TEST_MAIN(WidgetListTextTest)
#include "tst_WidgetListText.moc"
