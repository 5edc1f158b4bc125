#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StorageNotice.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/FullFilesystem.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

using namespace Brannox;
using namespace std::chrono_literals;

namespace {

// A disk whose sync can be held: while held, every fsync waits (at most 3 s, then it goes on
// and the hold counts as broken), as on a slow disk.
std::mutex g_syncMutex;
std::condition_variable g_syncChanged;
bool g_holdSyncs = false;
bool g_syncHeld = false;
bool g_holdBroken = false;

class HeldSyncs
{
public:
    HeldSyncs()
    {
        std::lock_guard lock(g_syncMutex);
        g_holdSyncs = true;
        g_syncHeld = false;
        g_holdBroken = false;
    }
    ~HeldSyncs() { release(); }
    /// A sync is waiting now.
    bool holding() const
    {
        std::lock_guard lock(g_syncMutex);
        return g_syncHeld && g_holdSyncs && !g_holdBroken;
    }
    bool broken() const
    {
        std::lock_guard lock(g_syncMutex);
        return g_holdBroken;
    }
    void release()
    {
        {
            std::lock_guard lock(g_syncMutex);
            g_holdSyncs = false;
        }
        g_syncChanged.notify_all();
    }
};

} // namespace

// Takes the place of the C library's for the whole process, the store's library included.
extern "C" int fsync(int descriptor)
{
    {
        std::unique_lock lock(g_syncMutex);
        if (g_holdSyncs) {
            g_syncHeld = true;
            if (!g_syncChanged.wait_for(lock, 3s, [] { return !g_holdSyncs; })) {
                g_holdBroken = true;
                g_holdSyncs = false;
            }
        }
    }
    return int(::syscall(SYS_fsync, descriptor));
}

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
        UserDefaults reopened(store.filePath());
        QCOMPARE(reopened.keys().size(), 99);
        // Removing what is not there is no change. A write it scheduled would come before the
        // sentinel's, changed on the next turn.
        store.removeObject("k0");
        QMetaObject::invokeMethod(
            this, [&store] { store.setObject("sentinel", true); }, Qt::QueuedConnection);
        QTRY_VERIFY(UserDefaults(store.filePath()).contains("sentinel"));
        QTRY_COMPARE(written.size(), 2);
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
        // A file store would write at the end of this turn; let it pass.
        bool turned = false;
        QMetaObject::invokeMethod(
            this, [&turned] { turned = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(turned);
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
        QFile::remove(file + ".corrupt");
        UserDefaults store(file);
        QCOMPARE(store.keys(), keys);
        QVERIFY(store.wasDamaged());
        QFile aside(file + ".corrupt");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
    }

    // A file the store wrote, damaged in the ways disks and editors damage files: every copy
    // of it stays (one more per incident), and every value whose line still reads is kept.
    void damagedFileKeepsWhatStillReads_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QStringList>("lost");
        QTest::newRow("three bytes cut") << QByteArray("cut 3") << QStringList();
        QTest::newRow("cut into the last value") << QByteArray("cut 12") << QStringList{"z"};
        QTest::newRow("an invalid UTF-8 byte") << QByteArray("byte") << QStringList{"label"};
        // Qt's parser alone reads a backslash and any byte as that byte: a text, not damage.
        QTest::newRow("a bad byte after a backslash")
            << QByteArray("escape") << QStringList{"label"};
        QTest::newRow("nested past the parser's limit")
            << QByteArray("nested") << QStringList{"label"};
        QTest::newRow("a later version") << QByteArray("version") << QStringList();
    }
    void damagedFileKeepsWhatStillReads()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QStringList, lost);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.json"));
        const QString list = QStringLiteral(R"([{"type":"stopwatch","x":1}])");
        const QVariantMap values{{"kUserdefaultsWidgets", list},
                                 {"label", QStringLiteral("Tea")},
                                 {"flag", true},
                                 {"z", qint64(7)}};
        QByteArray content = UserDefaults::encodeDocument(values);
        if (damage.startsWith("cut "))
            content.chop(damage.mid(4).toInt());
        else if (damage == "byte")
            content.replace("Tea", "T\xff"
                                   "a");
        else if (damage == "escape")
            content.replace("Tea", "T\\\xff"
                                   "a");
        else if (damage == "nested")
            content.replace("\"Tea\"}", "\"Tea\",\"deep\":" + QByteArray(1100, '[') +
                                            QByteArray(1100, ']') + "}");
        else if (damage == "version")
            content.replace("\"version\":1", "\"version\":2");
        const auto write = [&] {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
        };
        // Two incidents: the second keeps the first one's copy.
        for (const QString& aside : {file + ".corrupt", file + ".corrupt.2"}) {
            write();
            {
                UserDefaults store(file);
                QVERIFY(store.wasDamaged());
                QVariantMap expected = values;
                for (const QString& key : lost)
                    expected.remove(key);
                for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                    QCOMPARE(store.object(it.key()), it.value());
                QCOMPARE(store.keys().size(), expected.size());
                store.setObject("after", true);
                QVERIFY(store.flush());
            }
            QFile copy(aside);
            QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(aside));
            QCOMPARE(copy.readAll(), content);
        }
        QVERIFY(QFile::exists(file + ".corrupt"));
        // What was saved after the salvage reads whole.
        UserDefaults again(file);
        QVERIFY(!again.wasDamaged());
        QCOMPARE(again.object("after"), QVariant(true));
        QCOMPARE(again.object("kUserdefaultsWidgets"), QVariant(list));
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
        QVERIFY(!QFile::exists(file + ".corrupt"));
        // Whatever temporary copies the kills left, the next start removes them.
        UserDefaults reopened(file);
        QCOMPARE(reopened.object("counter"), QVariant(last));
        QCOMPARE(QDir(m_dir.path()).entryList({"killed.json*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList{"killed.json"});
    }

    // Only the names QSaveFile gives its temporary copy of this store go: the file's name, a
    // dot and six letters, a plain file.
    void staleTemporaryFilesAreRemovedAtStart()
    {
        QTemporaryDir dir;
        const auto touch = [&](const QString& name) {
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(UserDefaults::encodeDocument({{"k", qint64(1)}}));
        };
        const QStringList stale = {"s.json.AbCdEf", "s.json.zzzzzz", "s.json.QWERTY"};
        const QStringList kept = {"s.json",        "s.json.corrupt", "s.json.AbCd1f",
                                  "s.json.AbCdE",  "s.json.AbCdEfG", "s.json.AbCdEf.old",
                                  "s.jsonAbCdEf",  "t.json.AbCdEf",  "other",
                                  ".s.json.AbCdEf"};
        for (const QString& name : stale + kept)
            touch(name);
        QVERIFY(QDir(dir.path()).mkdir("s.json.Folder"));
        UserDefaults store(dir.filePath("s.json"));
        QCOMPARE(store.object("k"), QVariant(qint64(1)));
        QStringList expected = kept + QStringList{"s.json.Folder"};
        expected.sort();
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
    }

    // A store kept through a link: QSaveFile writes the link's target, so an interrupted save
    // leaves its copy beside the target, which is where the next start looks too.
    void staleTemporaryFilesBesideALinksTargetAreRemoved()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("dotfiles"));
        const QString target = dir.filePath("dotfiles/real.json");
        const QString link = dir.filePath("config/s.json");
        for (const QString& name :
             {target, target + ".AbCdEf", dir.filePath("dotfiles/other.AbCdEf")}) {
            QFile out(name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(UserDefaults::encodeDocument({{"k", qint64(1)}}));
        }
        QVERIFY(QFile::link(target, link));
        UserDefaults store(link);
        QCOMPARE(store.object("k"), QVariant(qint64(1)));
        QCOMPARE(QDir(dir.filePath("dotfiles")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"other.AbCdEf", "real.json"}));
        // Saves still go through the link.
        store.setObject("k", 2);
        QVERIFY(store.flush());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(UserDefaults(target).object("k"), QVariant(qint64(2)));
    }

    // A file that can be written but not read (mode 0200) gives an empty store; saving it
    // would replace the user's settings. Root reads such a file anyway, so the writer then
    // runs without the capabilities that override file permissions.
    void unreadableFileIsNeverWrittenOver()
    {
        const QString file = path(QStringLiteral("write-only.json"));
        const QByteArray content = UserDefaults::encodeDocument({{"k", qint64(1)}});
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
        }
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QProcess writer;
        if (::geteuid() == 0) {
            writer.start("setpriv", {"--bounding-set=-dac_override,-dac_read_search", "--",
                                     QStringLiteral(SETTINGS_WRITER), file, "change"});
        } else {
            writer.start(QStringLiteral(SETTINGS_WRITER), {file, "change"});
        }
        QVERIFY2(writer.waitForFinished(10000), qPrintable(writer.errorString()));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(writer.readAllStandardOutput()).trimmed(),
                 QStringLiteral("read nothing, saved no"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), content);
    }

    // A save on a file system that is full, or fills while it is written (a real tmpfs), leaves
    // the old file byte for byte and tells the user once for the cause; the next change tries
    // again and, with room made, writes every change.
    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("room");
        QTest::newRow("a small change") << 100 << 0;
        QTest::newRow("more than a write buffer") << 40000 << 0;
        QTest::newRow("room for a part of it") << 40000 << 8192;
    }
    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        QFETCH(int, room);
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        Tirvelle::Test::FakeNotificationCenter notices;
        WidgetsContext::shared().setNotificationCenter(&notices);
        const auto read = [](const QString& name) {
            QFile in(name);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
        };
        const QString file = disk.filePath(QStringLiteral("tirvelle/s.json"));
        {
            UserDefaults store(file);
            store.setObject("old", QString(size, u'o'));
            QVERIFY(store.flush());
            const QByteArray before = read(file);
            disk.fill(room);

            QSignalSpy failed(&store, &UserDefaults::saveFailed);
            store.setObject("new", QString(size, u'n'));
            QVERIFY(!store.flush());
            QCOMPARE(read(file), before);
            QCOMPARE(failed.size(), 1);
            QCOMPARE(notices.added.size(), 1);
            QVERIFY2(notices.added.first().content.body.contains("No space left on device"),
                     qPrintable(notices.added.first().content.body));
            QVERIFY(notices.added.first().content.body.startsWith("Your widgets and settings"));

            store.setObject("again", true);
            QVERIFY(!store.flush());
            QCOMPARE(read(file), before);
            QCOMPARE(failed.size(), 2);
            QCOMPARE(notices.added.size(), 1);
            // No temporary copy is left to take room.
            QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"s.json"});

            disk.empty();
            store.setObject("room", true);
            QVERIFY(store.flush());
        }
        UserDefaults reopened(file);
        QVERIFY(!reopened.wasDamaged());
        QCOMPARE(reopened.object("new"), QVariant(QString(size, u'n')));
        QCOMPARE(reopened.object("again"), QVariant(true));
        WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    // Changes that come back to what the file holds have nothing to write: on a full disk they
    // fail nothing and leave nothing unsaved. A value of another kind that Qt calls equal is a
    // change.
    void theSameValueAgainWritesNothing_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("again");
        QTest::addColumn<bool>("changes");
        const QVariantList list{QStringLiteral("a"), QVariantMap{{"x", 1.5}}};
        QTest::newRow("the same text")
            << QVariant(QStringLiteral("[{\"type\":\"notes\"}]"))
            << QVariant(QStringLiteral("[{\"type\":\"notes\"}]")) << false;
        QTest::newRow("the same list") << QVariant(list) << QVariant(list) << false;
        QTest::newRow("the same flag") << QVariant(true) << QVariant(true) << false;
        QTest::newRow("1 where true was") << QVariant(true) << QVariant(1) << true;
        QTest::newRow("another text")
            << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("b")) << true;
        // Taken out again below.
        QTest::newRow("a key added and removed") << QVariant(true) << QVariant(true) << false;
    }
    void theSameValueAgainWritesNothing()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, again);
        QFETCH(bool, changes);
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        Tirvelle::Test::FakeNotificationCenter notices;
        WidgetsContext::shared().setNotificationCenter(&notices);
        {
            UserDefaults store(disk.filePath(QStringLiteral("tirvelle/s.json")));
            store.setObject("k", stored);
            QVERIFY(store.flush());
            disk.fill();
            QSignalSpy failed(&store, &UserDefaults::saveFailed);
            store.setObject("k", again);
            if (QTest::currentDataTag() == QByteArrayView("a key added and removed")) {
                store.setObject("added", 1);
                store.removeObject("added");
            }
            QCOMPARE(store.flush(), !changes);
            QCOMPARE(failed.size(), changes ? 1 : 0);
            QCOMPARE(notices.added.size(), changes ? 1 : 0);
            QCOMPARE(StorageNotice::shared().unsaved().size(), changes ? 1 : 0);
            disk.empty();
            QVERIFY(store.flush());
        }
        QVERIFY(StorageNotice::shared().unsaved().isEmpty());
        WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    // A write that finds nothing changed trusts the file only while it is the one the store
    // left: removed, or replaced by an older copy (renamed over it, or written into it with
    // its old time back), it is written again.
    void aSkippedWriteChecksTheFileOnDisk_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("writes");
        QTest::newRow("untouched") << "" << false;
        QTest::newRow("removed") << "remove" << true;
        QTest::newRow("an older copy renamed over it") << "rename" << true;
        QTest::newRow("an older copy written into it, its time set back") << "in place" << true;
    }
    void aSkippedWriteChecksTheFileOnDisk()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, writes);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.json"));
        const QByteArray older = UserDefaults::encodeDocument({{"k", QStringLiteral("old")}});
        UserDefaults store(file);
        store.setObject("k", QStringLiteral("new"));
        QVERIFY(store.flush());
        const QByteArray newer = UserDefaults::encodeDocument({{"k", QStringLiteral("new")}});
        struct stat before = {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        if (meanwhile == u"remove") {
            QVERIFY(QFile::remove(file));
        } else if (meanwhile == u"rename") {
            QFile copy(file + ".bak");
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(older);
            copy.close();
            QCOMPARE(::rename(QFile::encodeName(copy.fileName()).constData(),
                              QFile::encodeName(file).constData()),
                     0);
        } else if (meanwhile == u"in place") {
            QFile in(file);
            QVERIFY(in.open(QIODevice::WriteOnly));
            in.write(older);
            in.close();
            const utimbuf times{before.st_atime, before.st_mtime};
            QCOMPARE(::utime(QFile::encodeName(file).constData(), &times), 0);
        }
        QSignalSpy written(&store, &UserDefaults::written);
        store.setObject("k", QStringLiteral("new"));
        QVERIFY(store.flush());
        QCOMPARE(written.size(), writes ? 1 : 0);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), newer);
    }

    // The thread that changes a setting never waits for the disk: with the write's sync held,
    // changes are still made and the event loop still turns; the write ends once let go.
    void aSlowDiskNeverHoldsTheChangingThread()
    {
        const QString file = path(QStringLiteral("slow.json"));
        UserDefaults store(file);
        QSignalSpy written(&store, &UserDefaults::written);
        HeldSyncs held;
        store.setObject("k", 1);
        QTRY_VERIFY_WITH_TIMEOUT(held.holding() || held.broken(), 5000);
        QVERIFY2(!held.broken(), "the changing thread waited for the sync");
        store.setObject("k", 2);
        QCOMPARE(store.object("k"), QVariant(qint64(2)));
        bool turned = false;
        QMetaObject::invokeMethod(
            this, [&turned] { turned = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(turned);
        QVERIFY2(held.holding(), "the changing thread waited for the sync");
        QCOMPARE(written.size(), 0);
        held.release();
        QTRY_VERIFY(written.size() >= 1);
        QVERIFY(store.flush());
        QCOMPARE(UserDefaults(file).object("k"), QVariant(qint64(2)));
    }

    // A save that failed is tried again on the clock until it works, with no change to start
    // it; the notice says so.
    void aFailedSaveIsTriedAgainUntilWritten()
    {
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        Tirvelle::Test::ManualClock clock;
        Clock* const previousClock = Clock::setShared(&clock);
        Tirvelle::Test::FakeNotificationCenter notices;
        WidgetsContext::shared().setNotificationCenter(&notices);
        const QString file = disk.filePath(QStringLiteral("tirvelle/s.json"));
        {
            UserDefaults store(file);
            store.setObject("old", true);
            QVERIFY(store.flush());
            disk.fill();
            QSignalSpy failed(&store, &UserDefaults::saveFailed);
            QSignalSpy written(&store, &UserDefaults::written);
            store.setObject("widget", QStringLiteral("added on a full disk"));
            QVERIFY(!store.flush());
            QCOMPARE(notices.added.size(), 1);
            QVERIFY2(notices.added.first().content.body.endsWith(
                         "Tirvelle tries again every 10 seconds, and at the quit."),
                     qPrintable(notices.added.first().content.body));

            // Still full: it fails again, told once. The write runs on the store's thread of
            // its own: its outcome comes back after the tick.
            clock.advance(UserDefaults::retryDelay);
            QTRY_COMPARE(failed.size(), 2);
            QCOMPARE(notices.added.size(), 1);
            disk.empty();
            clock.advance(UserDefaults::retryDelay - std::chrono::milliseconds(1));
            QTest::qWait(50);
            QCOMPARE(written.size(), 0);
            clock.advance(std::chrono::milliseconds(1));
            QTRY_COMPARE(written.size(), 1);
            QVERIFY(StorageNotice::shared().unsaved().isEmpty());
            // Written: nothing more is tried.
            clock.advance(UserDefaults::retryDelay * 3);
            QTest::qWait(50);
            QCOMPARE(written.size(), 1);
            QCOMPARE(failed.size(), 2);
            QCOMPARE(UserDefaults(file).object("widget"),
                     QVariant(QStringLiteral("added on a full disk")));
        }
        WidgetsContext::shared().setNotificationCenter(nullptr);
        Clock::setShared(previousClock);
    }

    // A settings folder that cannot be written is told at start, before any change is lost.
    void anUnwritableFolderIsTold()
    {
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        Tirvelle::Test::FakeNotificationCenter notices;
        WidgetsContext::shared().setNotificationCenter(&notices);
        QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("tirvelle"))));
        QVERIFY(disk.makeReadOnly());
        UserDefaults store(disk.filePath(QStringLiteral("tirvelle/s.json")));
        const auto writable = store.checkWritable();
        QVERIFY(!writable);
        QVERIFY2(writable.error().contains("Read-only file system"), qPrintable(writable.error()));
        QCOMPARE(notices.added.size(), 1);
        QVERIFY(notices.added.first().content.body.contains(writable.error()));
        WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    // Something that is not a readable file at the store's path: the error is logged and the
    // store stays in memory.
    void unreadablePathIsLoggedAndKept()
    {
        Sherlog::clear();
        auto sink = std::make_shared<Tirvelle::Test::FakeLogSink>();
        const auto previous = Sherlog::setSink(sink);
        const QString file = path(QStringLiteral("a-folder.json"));
        QVERIFY(QDir().mkpath(file + "/inside"));
        UserDefaults store(file);
        QVERIFY(store.keys().isEmpty());
        store.setObject("k", 1);
        QVERIFY(!store.flush());
        QVERIFY(QFileInfo(file + "/inside").isDir());
        QCOMPARE(store.object("k"), QVariant(qint64(1)));
        const QStringList texts = sink->texts();
        QVERIFY2(texts.filter("Could not read settings").size() == 1, qPrintable(texts.join('\n')));
        QVERIFY2(texts.filter("Settings not saved: the file could not be read").size() == 1,
                 qPrintable(texts.join('\n')));
        Sherlog::setSink(previous);
    }
};

TIRVELLE_TEST_MAIN(UserDefaultsTest)
#include "tst_UserDefaults.moc"
