#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>

using namespace Brannox;

// The typed settings store: kinds kept apart on disk, one write per event-loop turn, atomic
// files that survive being killed mid-write.
class UserDefaultsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void valuesKeepTheirKind_data()
    {
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        QTest::newRow("bool") << QVariant(true) << QVariant(true);
        QTest::newRow("false") << QVariant(false) << QVariant(false);
        QTest::newRow("int widens") << QVariant(int(7)) << QVariant(qint64(7));
        QTest::newRow("uint widens") << QVariant(uint(7)) << QVariant(qint64(7));
        QTest::newRow("big integer")
            << QVariant(qint64(9007199254740993LL)) << QVariant(qint64(9007199254740993LL));
        QTest::newRow("double") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("float widens") << QVariant(0.5f) << QVariant(0.5);
        QTest::newRow("empty string") << QVariant(QString()) << QVariant(QString(""));
        QTest::newRow("data") << QVariant(QByteArray("\x00\xff", 2))
                              << QVariant(QByteArray("\x00\xff", 2));
        QTest::newRow("date") << QVariant(date) << QVariant(date);
        QTest::newRow("string list")
            << QVariant(QStringList{"a", "b"}) << QVariant(QVariantList{"a", "b"});
        QTest::newRow("nested") << QVariant(QVariantMap{{"k", QVariantList{1, true, 1.5}}})
                                << QVariant(QVariantMap{{"k", QVariantList{qint64(1), true, 1.5}}});
        QTest::newRow("hash") << QVariant(QVariantHash{{"k", 1}})
                              << QVariant(QVariantMap{{"k", qint64(1)}});
    }
    void valuesKeepTheirKind()
    {
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        const QString file = path(QStringLiteral("kinds.json"));
        {
            UserDefaults store(file);
            QVERIFY(store.setObject("key", in));
            QCOMPARE(store.object("key"), out);
            QVERIFY(store.flush());
        }
        UserDefaults reopened(file);
        QCOMPARE(reopened.object("key").typeId(), out.typeId());
        QCOMPARE(reopened.object("key"), out);
    }

    void unsupportedKindsAreRefused()
    {
        UserDefaults store;
        QVERIFY(!store.setObject("key", QVariant(QSize(1, 2))));
        QVERIFY(!store.setObject("key", QVariant(QVariantList{QVariant(QPoint())})));
        QVERIFY(!store.setObject("key", QVariant(std::numeric_limits<quint64>::max())));
        QVERIFY(!store.contains("key"));
        QVERIFY(store.setObject("key", 1));
        QVERIFY(store.setObject("key", QVariant()));
        QVERIFY(!store.contains("key"));
    }

    // The file as another program sees it: python3's json module, types intact.
    void fileReadsBackInPython()
    {
        const QString file = path(QStringLiteral("python.json"));
        {
            UserDefaults store(file);
            store.setObject("flag", false);
            store.setObject("count", 3);
            store.setObject("ratio", 2.0);
            store.setObject("name", QStringLiteral("Zoë"));
            store.setObject("blob", QByteArray("hi"));
            store.setObject("when", QDateTime::fromSecsSinceEpoch(978307200, Qt::UTC));
            store.setObject("list", QVariantList{1, "x"});
            store.setObject("dict", QVariantMap{{"a", true}});
        }
        const char* script = R"(
import base64, json, sys
values = json.load(open(sys.argv[1], encoding="utf-8"))["values"]
def show(v):
    t, x = v["type"], v["value"]
    if t == "array": return "[" + ",".join(show(e) for e in x) + "]"
    if t == "dictionary": return "{" + ",".join(k + ":" + show(e) for k, e in sorted(x.items())) + "}"
    if t == "data": x = base64.b64decode(x).decode()
    return t + "=" + type(x).__name__ + ":" + str(x)
print(";".join(k + " " + show(v) for k, v in sorted(values.items())))
)";
        QProcess python;
        python.start("python3", {"-c", script, file});
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(python.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                 QStringLiteral("blob data=str:hi;count integer=int:3;dict {a:bool=bool:True};"
                                "flag bool=bool:False;list [integer=int:1,string=str:x];"
                                "name string=str:Zoë;ratio double=float:2.0;"
                                "when date=str:2001-01-01T00:00:00.000Z"));
    }

    void manyChangesInOneTurnWriteOnce()
    {
        UserDefaults store(path(QStringLiteral("coalesce.json")));
        QSignalSpy written(&store, &UserDefaults::written);
        for (int i = 0; i < 100; ++i)
            store.setObject(QStringLiteral("k%1").arg(i), i);
        store.removeObject("k0");
        QCOMPARE(written.size(), 0);
        QTRY_COMPARE(written.size(), 1);
        QTest::qWait(50);
        QCOMPARE(written.size(), 1);
        UserDefaults reopened(store.filePath());
        QCOMPARE(reopened.keys().size(), 99);
        // Removing what is not there is no change.
        store.removeObject("k0");
        QTest::qWait(20);
        QCOMPARE(written.size(), 1);
    }

    // The change made as the application quits misses its end-of-turn write; quitting writes.
    void pendingChangesAreWrittenOnQuit()
    {
        const QString file = path(QStringLiteral("quit.json"));
        QProcess writer;
        writer.start(QStringLiteral(SETTINGS_WRITER), {file, "quit"});
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(UserDefaults(file).object("k"), QVariant(qint64(1)));
    }

    void memoryStoreWritesNothing()
    {
        UserDefaults store;
        QSignalSpy written(&store, &UserDefaults::written);
        store.setObject("k", 1);
        QVERIFY(store.flush());
        QTest::qWait(10);
        QCOMPARE(written.size(), 0);
        QVERIFY(store.filePath().isEmpty());
    }

    void standardStoreLivesUnderXdgConfig()
    {
        QCOMPARE(UserDefaults::standardFilePath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + "/tirvelle/" +
                     QCoreApplication::applicationName() + ".json");
    }

    void standardStoreIsTheInstalledOne()
    {
        UserDefaults* previous = nullptr;
        {
            UserDefaults memory;
            previous = UserDefaults::setStandard(&memory);
            QCOMPARE(&UserDefaults::standard(), &memory);
        }
        // A destroyed store is no longer handed out.
        QCOMPARE(UserDefaults::setStandard(previous), nullptr);
        QCOMPARE(&UserDefaults::standard(), previous);
    }

    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("not json") << QByteArray("{\"values\": ") << QStringList();
        QTest::newRow("not a settings document") << QByteArray("[1]") << QStringList();
        QTest::newRow("one bad value")
            << QByteArray(R"({"version":1,"values":{"good":{"type":"bool","value":true},)"
                          R"("bad":{"type":"integer","value":"x"}}})")
            << QStringList{"good"};
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        const QString file = path(QStringLiteral("broken.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        UserDefaults store(file);
        QCOMPARE(store.keys(), keys);
        QFile aside(file + ".corrupt");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
    }

    void fileIsPrivate()
    {
        UserDefaults store(path(QStringLiteral("private.json")));
        store.setObject("k", 1);
        QVERIFY(store.flush());
        QCOMPARE(QFile::permissions(store.filePath()) & 0x0077, QFileDevice::Permissions());
    }

    // A writer killed with SIGKILL at random moments never leaves a torn file: it always
    // parses and holds one whole generation (counter and payload agree), never going back.
    void killedWriterLeavesAWholeFile()
    {
        const QString file = path(QStringLiteral("killed.json"));
        qint64 last = -1;
        auto* random = QRandomGenerator::global();
        for (int run = 0; run < 40; ++run) {
            QProcess writer;
            writer.start(QStringLiteral(SETTINGS_WRITER), {file});
            QVERIFY(writer.waitForReadyRead(10000));
            QTest::qWait(random->bounded(1, 40));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000));

            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            auto values = UserDefaults::decodeDocument(in.readAll());
            QVERIFY2(values.has_value(), values ? "" : qPrintable(values.error().text));
            const qint64 counter = values->value("counter").toLongLong();
            QVERIFY2(values->value("payload").toString() ==
                         QString::number(counter).repeated(20000),
                     qPrintable(QStringLiteral("generation %1 has a payload of %2 characters")
                                    .arg(counter)
                                    .arg(values->value("payload").toString().size())));
            QVERIFY(counter >= last);
            last = counter;
        }
        QVERIFY(last > 0);
        QDir dir(m_dir.path());
        // QSaveFile leaves no temporary files behind that the store would read.
        QVERIFY(!QFile::exists(file + ".corrupt"));
    }
};

TIRVELLE_TEST_MAIN(UserDefaultsTest)
#include "tst_UserDefaults.moc"
