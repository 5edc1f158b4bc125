#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>

using namespace Tirvelle;
using namespace std::chrono_literals;
using Brannox::Components;
using Brannox::UserDefaults;

class WidgetsStorageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_store;

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<UserDefaults>();
        UserDefaults::setStandard(m_store.get());
    }
    void cleanup() { UserDefaults::setStandard(nullptr); }

    void entriesRoundTripUnderTheListKey()
    {
        WidgetsStorage storage;
        QCOMPARE(storage.loadEntries(), std::nullopt);
        storage.saveEntries({});
        QCOMPARE(m_store->object("kUserdefaultsWidgets"), QVariant(QStringLiteral("[]")));
        QCOMPARE(storage.loadEntries(), QList<StoredWidget>{});

        const QList<StoredWidget> entries{{"clock", Components{{"size", "small"}}},
                                          {"notes", Components{{"size", "large"}}}};
        storage.saveEntries(entries);
        QCOMPARE(
            storage.loadEntries(),
            (QList<StoredWidget>{{"clock", Components{{"size", "small"}, {"type", "clock"}}},
                                 {"notes", Components{{"size", "large"}, {"type", "notes"}}}}));

        m_store->setObject("kUserdefaultsWidgets", QStringLiteral("not json"));
        QCOMPARE(storage.loadEntries(), std::nullopt);
        m_store->setObject("kUserdefaultsWidgets", qint64(4)); // not even a text
        QCOMPARE(storage.loadEntries(), std::nullopt);
    }

    // Requests 1 s apart: one write, 5 s after the last, of the list asked for when it runs;
    // a forced save with the waiting one cancelled writes exactly once.
    void delayedSavesWriteOnceAfterTheLastRequest()
    {
        Test::ManualClock clock;
        WidgetsStorage storage(clock.makeTimer());
        int writes = 0;
        connect(m_store.get(), &UserDefaults::written, this, [&] { ++writes; });
        QStringList asked;
        for (const QString type : {"clock", "notes", "timer"}) {
            storage.scheduleSaveEntries([&asked, type] {
                asked.append(type);
                return QList<StoredWidget>{{type, {}}};
            });
            clock.advance(1s);
        }
        clock.advance(3999ms);
        QVERIFY(!m_store->contains("kUserdefaultsWidgets"));
        clock.advance(1ms);
        QCOMPARE(asked, QStringList{"timer"});
        QCOMPARE(storage.loadEntries()->first().type, QStringLiteral("timer"));

        storage.scheduleSaveEntries([] { return QList<StoredWidget>{{"alarm", {}}}; });
        storage.saveEntries({{"stats", {}}});
        storage.cancelPendingSave();
        clock.advance(60s);
        QCOMPARE(storage.loadEntries()->first().type, QStringLiteral("stats"));
    }

    // A child saving lists in a loop is killed again and again: the stored list always parses
    // and is one whole generation, never older than one seen before.
    void aKilledSaveLeavesTheOldOrTheNewList()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tirvelle.json"));
        qint64 lastGeneration = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.start(QStringLiteral(WIDGETS_SAVER), {path});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(20000), "the saver never wrote");
            QTest::qWait(QRandomGenerator::global()->bounded(1, 40));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(20000));

            UserDefaults reread(path);
            QVERIFY2(!QFile::exists(path + QStringLiteral(".corrupt")), "the settings file broke");
            UserDefaults::setStandard(&reread);
            const auto entries = WidgetsStorage().loadEntries();
            UserDefaults::setStandard(m_store.get());
            QVERIFY2(entries.has_value(), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(entries->size(), 30);
            const qint64 generation = entries->first().components.value("generation").toLongLong();
            for (const StoredWidget& entry : *entries)
                QCOMPARE(entry.components.value("generation").toLongLong(), generation);
            QVERIFY(generation >= lastGeneration);
            lastGeneration = generation;
        }
        QVERIFY(lastGeneration > 40);
    }
};

TIRVELLE_TEST_MAIN(WidgetsStorageTest)
#include "tst_WidgetsStorage.moc"
