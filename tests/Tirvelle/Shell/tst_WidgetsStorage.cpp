/*
 * Tests how WidgetsStorage writes and reads the widget list under the "kUserdefaultsWidgets" key
 * of the standard UserDefaults. The tests cover which widget classes get written, how stored
 * entries map back to registered kinds, delayed saves driven by a manual clock, and recovery from
 * settings files damaged by truncation, by byte edits or by a killed writer. Each test starts with
 * a fresh store that init installs as standard and cleanup removes. Tests that use a file-backed
 * store install it themselves and put the per-test store back after use. Damage tests compare
 * results with a python3 reading of the same bytes, and they check notices posted to a fake
 * notification center set on the shared WidgetsContext.
 */
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Tirvelle/Shell/ScreenGridStyle.h"

#include "Brannox/Foundation/CodableUserDefault.h"

#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/Python.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QQmlComponent>
#include <QQmlEngine>

#include <csignal>

using namespace Tirvelle;
using namespace std::chrono_literals;
using Brannox::BaseWidget;
using Brannox::Components;
using Brannox::UserDefaults;
using Brannox::WidgetKind;
using Brannox::WidgetRegistry;
using Brannox::WidgetSizeType;
using Test::SampleWidget;

namespace {

// Stand-ins for three stored kinds, registered under their stored types.
class ClockKind : public SampleWidget
{
    Q_OBJECT
public:
    using SampleWidget::SampleWidget;
    QString title() const override { return QStringLiteral("Clock"); }
};

class NotesKind : public SampleWidget
{
    Q_OBJECT
public:
    using SampleWidget::SampleWidget;
    QString title() const override { return QStringLiteral("Notes"); }
};

class TimerKind : public SampleWidget
{
    Q_OBJECT
public:
    using SampleWidget::SampleWidget;
    QString title() const override { return QStringLiteral("Timer"); }
};

// A kind whose own components hold "type".
class StopwatchKind : public SampleWidget
{
    Q_OBJECT
public:
    using SampleWidget::SampleWidget;
    QString title() const override { return QStringLiteral("Stopwatch"); }
    // The components already carry "type":"notes", yet theKindReplacesAStoredType expects
    // "stopwatch" stored and a StopwatchKind loaded, so the registered type must win over this
    // component.
    Components components() const override
    {
        return Brannox::appending(SampleWidget::components(), {{"type", "notes"}});
    }
};

// A subclass of a stored kind is not that kind.
class FancyClock : public ClockKind
{
    Q_OBJECT
public:
    using ClockKind::ClockKind;
};

// Builds an unattached widget of the given kind with a label and a window size type. The default
// medium is what labels() later shows as "medium".
template<typename Kind>
std::unique_ptr<Kind> make(const QString& label, WidgetSizeType size = WidgetSizeType::medium)
{
    auto widget = std::make_unique<Kind>(false);
    widget->setLabel(label);
    widget->editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
    return widget;
}

// Collects the "type" of each entry in the stored list text. A missing key or text that is not a
// JSON array parses to an empty array and gives an empty list; an entry without a text "type"
// gives an empty string.
QStringList storedTypes(const UserDefaults& store)
{
    QStringList types;
    const QJsonArray array =
        QJsonDocument::fromJson(store.object("kUserdefaultsWidgets").toString().toUtf8()).array();
    for (const QJsonValue& entry : array)
        types.append(entry.toObject().value("type").toString());
    return types;
}

// The settings file a real store writes for these values.
QByteArray writtenSettings(const QString& file, const QVariantMap& values)
{
    {
        // The writer lives in its own scope so it is destroyed before the file is read back.
        UserDefaults writer(file);
        for (auto it = values.begin(); it != values.end(); ++it)
            writer.setObject(it.key(), it.value());
        // A failed flush returns empty bytes; callers then fail on their indexOf checks.
        if (!writer.flush())
            return {};
    }
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Renders each widget as "ClassName label size", for example "ClockKind morning small". The
// static_cast relies on every widget here deriving from SampleWidget.
QStringList labels(const std::vector<std::unique_ptr<BaseWidget>>& widgets)
{
    QStringList result;
    for (const auto& widget : widgets) {
        result.append(QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                      static_cast<SampleWidget*>(widget.get())->label() + u' ' +
                      widget->sizeTypeText());
    }
    return result;
}

} // namespace

class WidgetsStorageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_store;
    // Whatever store was standard before init, so that cleanup can reinstall it.
    UserDefaults* m_previousStore = nullptr;

private Q_SLOTS:
    // Registers SampleWidget's own kind and the four stored kinds under their type strings.
    // FancyClock gets no registration of its own, which onlyStoredKindsAreWritten relies on.
    void initTestCase()
    {
        SampleWidget::registerKind();
        WidgetRegistry::add(WidgetKind::of<ClockKind>("clock", SampleWidget::view()));
        WidgetRegistry::add(WidgetKind::of<NotesKind>("notes", SampleWidget::view()));
        WidgetRegistry::add(WidgetKind::of<TimerKind>("timer", SampleWidget::view()));
        WidgetRegistry::add(WidgetKind::of<StopwatchKind>("stopwatch", SampleWidget::view()));
    }

    void init()
    {
        // A new store for each test, so no list written by an earlier test leaks into the next
        // one.
        m_store = std::make_unique<UserDefaults>();
        m_previousStore = UserDefaults::setStandard(m_store.get());
    }
    void cleanup() { UserDefaults::setStandard(m_previousStore); }

    // Four widgets, with clock appearing twice, must come back in order with their classes, labels
    // and sizes. A duplicate kind is kept, not merged.
    void widgetsRoundTripThroughTheirKinds()
    {
        WidgetsStorage storage;
        auto clock = make<ClockKind>("morning", WidgetSizeType::small);
        auto notes = make<NotesKind>("shopping", WidgetSizeType::large);
        auto timer = make<TimerKind>("tea");
        auto secondClock = make<ClockKind>("evening");
        storage.save({clock.get(), notes.get(), timer.get(), secondClock.get()});
        QCOMPARE(storedTypes(*m_store), (QStringList{"clock", "notes", "timer", "clock"}));

        const auto loaded = storage.load();
        QVERIFY(loaded);
        QCOMPARE(labels(*loaded),
                 (QStringList{"ClockKind morning small", "NotesKind shopping large",
                              "TimerKind tea medium", "ClockKind evening medium"}));
        for (const auto& widget : *loaded)
            QVERIFY(widget->isPreview()); // the widgets screen hosts them
    }

    // Only widgets whose exact class is a stored kind are written, in the given order. The
    // subclass, the notification widget and the bare sample are dropped without disturbing the
    // clock entry.
    void onlyStoredKindsAreWritten()
    {
        WidgetsStorage storage;
        auto clock = make<ClockKind>("kept");
        auto fancy = make<FancyClock>("subclass");
        auto sample = make<SampleWidget>("no stored type");
        QQmlEngine engine;
        QQmlComponent card(&engine);
        Brannox::NotificationWidget notice(&card);
        storage.save({fancy.get(), clock.get(), &notice, sample.get()});
        QCOMPARE(storedTypes(*m_store), QStringList{"clock"});

        // Saving nothing writes the text "[]". load() then reports nullopt rather than an empty
        // vector.
        storage.save({});
        QCOMPARE(m_store->object("kUserdefaultsWidgets"), QVariant(QStringLiteral("[]")));
        QCOMPARE(storage.load(), std::nullopt);
    }

    // Each row gives stored list text and the labels the load should produce; no labels means
    // load() returns nullopt.
    void loadSkipsEntriesWithoutAKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("three entries, one usable")
            << R"([{"type":"clock","label":"a"},{"type":"sundial"},{"label":"b"}])"
            << QStringList{"ClockKind a medium"};
        // Type matching is case-sensitive: "Clock" finds no kind.
        QTest::newRow("other letter case") << R"([{"type":"Clock"}])" << QStringList{};
        QTest::newRow("a registered kind that is not stored")
            << R"([{"type":"sample","label":"x"}])" << QStringList{};
        // A non-text "type" is skipped like a missing one.
        QTest::newRow("type of another kind of value") << R"([{"type":1}])" << QStringList{};
        // A stored "size" component reaches the widget. An entry without a label keeps
        // SampleWidget's default label, "Sample".
        QTest::newRow("components with a size")
            << R"([{"type":"notes","label":"n","size":"large"},{"type":"timer"}])"
            << QStringList{"NotesKind n large", "TimerKind Sample medium"};
    }

    void loadSkipsEntriesWithoutAKind()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, loaded);
        m_store->setObject("kUserdefaultsWidgets", text);
        const auto widgets = WidgetsStorage().load();
        // load() has a value exactly when at least one entry produced a widget.
        QCOMPARE(widgets.has_value(), !loaded.isEmpty());
        if (widgets)
            QCOMPARE(labels(*widgets), loaded);
    }

    // The stored type comes from the registered kind, so the "notes" value inside StopwatchKind's
    // components neither lands in storage nor changes the loaded class.
    void theKindReplacesAStoredType()
    {
        WidgetsStorage storage;
        auto stopwatch = make<StopwatchKind>("x");
        storage.save({stopwatch.get()});
        QCOMPARE(storedTypes(*m_store), QStringList{"stopwatch"});
        QCOMPARE(labels(*storage.load()), QStringList{"StopwatchKind x medium"});
    }

    // Each request keeps its own list; the save writes the last request's list, with each
    // widget as it is at the time of the save, and without widgets destroyed meanwhile. It
    // comes 5 s after the burst's first request.
    void aDelayedSaveWritesTheLastRequestedList()
    {
        // Time moves only through advance(), so the save deadline is exact. Requests fall at 0 s,
        // 1 s and 2 s; the clock then reads 2 s.
        Test::ManualClock clock;
        WidgetsStorage storage(clock);
        auto a = make<ClockKind>("a");
        auto b = make<NotesKind>("b");
        auto c = make<TimerKind>("c");
        storage.scheduleSave({a.get()});
        clock.advance(1s);
        storage.scheduleSave({a.get(), b.get(), c.get()});
        clock.advance(1s);
        storage.scheduleSave({a.get(), c.get()});
        a->setLabel("a2");
        b->setLabel("b2");
        // Destroys c between the request and the save, so the save must leave it out.
        c.reset();
        // Brings the clock to 4.999 s, just short of the 5 s deadline counted from the first
        // request.
        clock.advance(2999ms);
        QVERIFY(!m_store->contains("kUserdefaultsWidgets"));
        clock.advance(1ms);
        // The last list was {a, c}; c is gone and a now carries "a2". b's change does not matter
        // because b is not in that list.
        QCOMPARE(labels(*storage.load()), QStringList{"ClockKind a2 medium"});
    }

    // loadEntries is the entry-level counterpart of load(). An absent key gives nullopt, while a
    // stored "[]" gives an empty list, not nullopt.
    void entriesRoundTripUnderTheListKey()
    {
        WidgetsStorage storage;
        QCOMPARE(storage.loadEntries(), std::nullopt);
        storage.saveEntries({});
        QCOMPARE(m_store->object("kUserdefaultsWidgets"), QVariant(QStringLiteral("[]")));
        QCOMPARE(storage.loadEntries(), QList<StoredWidget>{});

        const QList<StoredWidget> entries{{"clock", Components{{"size", "small"}}},
                                          {"notes", Components{{"size", "large"}}}};
        // On reading back, each entry's components gain its "type", which is why the expected maps
        // hold one more key than the saved ones.
        storage.saveEntries(entries);
        QCOMPARE(
            storage.loadEntries(),
            (QList<StoredWidget>{{"clock", Components{{"size", "small"}, {"type", "clock"}}},
                                 {"notes", Components{{"size", "large"}, {"type", "notes"}}}}));

        // Text that is not JSON, and a value that is not text at all, both read as nullopt.
        m_store->setObject("kUserdefaultsWidgets", QStringLiteral("not json"));
        QCOMPARE(storage.loadEntries(), std::nullopt);
        m_store->setObject("kUserdefaultsWidgets", qint64(4)); // not even a text
        QCOMPARE(storage.loadEntries(), std::nullopt);
    }

    // Requests 1 s apart: one write, 5 s after the first, of the list asked for when it runs;
    // a forced save with the waiting one cancelled writes exactly once.
    void delayedSavesWriteOnceAfterTheLastRequest()
    {
        QTemporaryDir folder;
        // Writes go to a real file so that each flush emits UserDefaults::written and can be
        // counted.
        UserDefaults file(folder.filePath(QStringLiteral("tirvelle.json")));
        UserDefaults::setStandard(&file);
        Test::ManualClock clock;
        WidgetsStorage storage(clock);
        int writes = 0;
        connect(&file, &UserDefaults::written, this, [&] { ++writes; });
        QStringList asked;
        for (const QString type : {"clock", "notes", "timer"}) {
            // The closure runs only when the save fires. Recording its type shows that the
            // providers of earlier requests are never called.
            storage.scheduleSaveEntries([&asked, type] {
                asked.append(type);
                return QList<StoredWidget>{{type, {}}};
            });
            // Each request is followed by 1 s, so the requests fall at 0, 1 and 2 s and the clock
            // ends the loop at 3 s.
            clock.advance(1s);
            file.flush();
        }
        // The clock now reads 4.999 s, so nothing has been written yet.
        clock.advance(1999ms);
        file.flush();
        QVERIFY(!file.contains("kUserdefaultsWidgets"));
        QCOMPARE(writes, 0);
        // At exactly 5 s the one write happens, and only the last provider ("timer") is asked for
        // its list.
        clock.advance(1ms);
        file.flush();
        QCOMPARE(writes, 1);
        QCOMPARE(asked, QStringList{"timer"});
        QCOMPARE(storage.loadEntries()->first().type, QStringLiteral("timer"));

        storage.scheduleSaveEntries([] { return QList<StoredWidget>{{"alarm", {}}}; });
        // An immediate save writes "stats" at once, which is the second counted write. Cancelling
        // afterwards stops the scheduled "alarm" save, so 60 s later there is still no third
        // write.
        storage.saveEntries({{"stats", {}}});
        storage.cancelPendingSave();
        file.flush();
        clock.advance(60s);
        file.flush();
        QCOMPARE(writes, 2);
        QCOMPARE(storage.loadEntries()->first().type, QStringLiteral("stats"));
        // The file-backed store was installed over the per-test store, so the per-test store is
        // put back.
        UserDefaults::setStandard(m_store.get());
    }

    // A settings file cut inside its widget list (19 widgets, the list most of the file):
    // every entry that lies whole before the cut comes back, as python3 reads the cut text,
    // and the user is told how many and where the damaged file is kept.
    void aListCutByDamageKeepsEveryWholeEntry_data()
    {
        // A cut of -1 asks the test to place the cut inside an escape sequence of the stored list.
        QTest::addColumn<int>("cut");
        QTest::newRow("at byte 100") << 100;
        QTest::newRow("at byte 560") << 560;
        QTest::newRow("at byte 3000") << 3000;
        QTest::newRow("inside an escape") << -1;
    }
    // The labels hold quotes, so the stored list text is full of escaped quotes and a cut can fall
    // in awkward places. A further key, zLast, is written beside the list before the flush.
    void aListCutByDamageKeepsEveryWholeEntry()
    {
        QFETCH(int, cut);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.json"));
        {
            UserDefaults writer(file);
            UserDefaults::setStandard(&writer);
            std::vector<std::unique_ptr<BaseWidget>> widgets;
            QList<BaseWidget*> list;
            for (int i = 0; i < 19; ++i) {
                widgets.push_back(
                    make<ClockKind>(QStringLiteral("Clock \"%1\" of the desk").arg(i)));
                list.append(widgets.back().get());
            }
            // A throwaway WidgetsStorage writes the 19 clocks into the file-backed writer, which
            // is standard for the duration of that scope.
            WidgetsStorage().save(list);
            writer.setObject("zLast", true);
            QVERIFY(writer.flush());
            UserDefaults::setStandard(m_store.get());
        }
        QByteArray bytes;
        {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            bytes = in.readAll();
        }
        // Makes sure the file is long enough for the row that cuts at byte 3000 to actually
        // truncate it.
        QVERIFY(bytes.size() > 3000);
        // Between the backslash and the quote it escapes.
        if (cut < 0)
            cut = int(bytes.indexOf("\\\"7")) + 1;
        // Keeps only the first cut bytes. This models a write that stopped partway through.
        bytes.truncate(cut);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        // The script treats the file as one setting per line and takes the text after "value":" on
        // the list's line. It drops trailing characters until what is left decodes as a JSON
        // string, then decodes whole entries one by one and prints their labels. These labels are
        // the expected result.
        const QString expected = Test::runPython(QStringLiteral(R"(
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
line = next(l for l in text.split("\n") if l.startswith('"kUserdefaultsWidgets"'))
body = line.split('"value":"', 1)[1] if '"value":"' in line else ""
while True:
    try:
        listText = json.loads('"' + body + '"'); break
    except ValueError:
        body = body[:-1]
decoder, at, labels = json.JSONDecoder(), 1, []
while True:
    while at < len(listText) and listText[at] in " ,": at += 1
    try:
        entry, at = decoder.raw_decode(listText, at)
    except ValueError:
        break
    labels.append(entry["label"])
print("\n".join(labels))
)"),
                                                 {file});
        // Test::runPython output that begins with "python3 failed" is treated as an error, and the
        // output is shown.
        QVERIFY2(!expected.startsWith("python3 failed"), qPrintable(expected));
        const QStringList whole = expected.split(u'\n', Qt::SkipEmptyParts);

        Test::FakeNotificationCenter notices;
        Brannox::WidgetsContext::shared().setNotificationCenter(&notices);
        // Opening the truncated file must be noticed as damage; this is also what leads to the
        // notice checked below.
        UserDefaults damaged(file);
        QVERIFY(damaged.wasDamaged());
        UserDefaults::setStandard(&damaged);
        // readList returns the raw entry objects with a status, rather than built widgets.
        const WidgetsStorage::StoredList read = WidgetsStorage().readList();
        UserDefaults::setStandard(m_store.get());
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);

        QStringList labels;
        for (const QJsonObject& entry : read.entries)
            labels.append(entry.value("label").toString());
        QCOMPARE(labels, whole);
        // The status is nothing when no entry survived the cut and read otherwise.
        QCOMPARE(read.status, whole.isEmpty() ? WidgetsStorage::StoredList::Status::nothing
                                              : WidgetsStorage::StoredList::Status::read);
        // Exactly one notice is posted. Its body counts the recovered widgets, with the singular
        // wording for one, and names the damaged copy at the file's path plus ".corrupt".
        QCOMPARE(notices.added.size(), 1);
        const QString body = notices.added.first().content.body;
        QVERIFY2(body.contains(whole.size() == 1 ? QStringLiteral("1 widget came back")
                                                 : QStringLiteral("%1 widgets").arg(whole.size())),
                 qPrintable(body));
        QVERIFY2(body.contains(file + QStringLiteral(".corrupt")), qPrintable(body));
    }

    // A settings file damaged outside the widget list: the user is told which settings are
    // back to their defaults, those asked for before the list was read and after, and the
    // ones the damage did not touch still read. A setting named stays named when the start
    // stores it again at once (as the review prompt does its first date); a file that lost
    // only its closing braces lost no setting.
    void aDamagedFileNamesTheSettingsItCost_data()
    {
        // The columns are: the bytes to find, what replaces them, whether everything after the
        // replacement is dropped, which keys are set again straight after loading, and the setting
        // names the notice must list.
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QByteArray>("by");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QStringList>("storedAgain");
        QTest::addColumn<QStringList>("named");
        const QStringList afterTheList{"pinWidgetsToScreen", "remindersAccess", "screenGridStyle",
                                       "showHiddenWidgetsOnStart"};
        QTest::newRow("cut inside the line after the list")
            << QByteArray("\"pinWidgetsToScreen\":{\"type\":\"bool\"")
            << QByteArray("\"pinWidgetsToScreen\":{\"ty") << true << QStringList{} << afterTheList;
        QTest::newRow("cut inside a line, its key stored again at once")
            << QByteArray("\"remindersAccess\":{\"type\":\"integer\"")
            << QByteArray("\"remindersAccess\":{\"ty") << true << QStringList{"remindersAccess"}
            << QStringList{"remindersAccess", "screenGridStyle", "showHiddenWidgetsOnStart"};
        QTest::newRow("cut right after the list, a key stored again at once")
            << QByteArray("\n\"pinWidgetsToScreen\"") << QByteArray() << true
            << QStringList{"pinWidgetsToScreen"} << afterTheList;
        // "\"value\":3}" matches only remindersAccess, the one setting stored as 3. Turning its
        // brace into a bracket spoils that line alone.
        QTest::newRow("a value spoiled")
            << QByteArray("\"value\":3}") << QByteArray("\"value\":3]") << false << QStringList{}
            << QStringList{"remindersAccess"};
        QTest::newRow("a value spoiled, stored again at once")
            << QByteArray("\"value\":3}") << QByteArray("\"value\":3]") << false
            << QStringList{"remindersAccess"} << QStringList{"remindersAccess"};
        QTest::newRow("a key spoiled")
            << QByteArray("\"remindersAccess\":") << QByteArray("\"remindersAccess}:") << false
            << QStringList{} << QStringList{"remindersAccess"};
        QTest::newRow("a value of another kind")
            << QByteArray("\"value\":3}") << QByteArray("\"value\":\"3\"}") << false
            << QStringList{} << QStringList{"remindersAccess"};
        // The \xff byte lands inside the escaped list text, so only the list suffers and no
        // setting is named.
        QTest::newRow("only the list spoiled") << QByteArray("\\\"type\\\":\\\"clock\\\"")
                                               << QByteArray("\\\"type\xff\\\":\\\"clock\\\"")
                                               << false << QStringList{} << QStringList{};
        // Dropping the final "}}" leaves every setting line whole, so no notice is expected.
        QTest::newRow("only the closing braces lost")
            << QByteArray("\n}}\n") << QByteArray("\n") << true << QStringList{} << QStringList{};
        // Its comma may have been cut too: what followed is unknown.
        QTest::newRow("cut right after the last value")
            << QByteArray("\n}}\n") << QByteArray() << true << QStringList{}
            << QStringList{"showHiddenWidgetsOnStart"};
    }
    void aDamagedFileNamesTheSettingsItCost()
    {
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, by);
        QFETCH(bool, cut);
        QFETCH(QStringList, storedAgain);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.json"));
        // The real writer lays out these five settings, so the byte edits below hit the same
        // layout the application produces.
        QByteArray bytes =
            writtenSettings(file, {{"calendarsAccess", 2},
                                   {"kUserdefaultsWidgets", R"([{"type":"clock","label":"a"}])"},
                                   {"pinWidgetsToScreen", false},
                                   {"remindersAccess", 3},
                                   {"screenGridStyle", QByteArray(R"("sonoma")")}});
        const qsizetype at = bytes.indexOf(what);
        QVERIFY2(at > 0, bytes.constData());
        // Splices the replacement in place of the first match. With cut set, everything after the
        // match is dropped; for example, the first row ends the file at
        // "\"pinWidgetsToScreen\":{\"ty".
        bytes = bytes.left(at) + by + (cut ? QByteArray() : bytes.mid(at + what.size()));
        QVERIFY(writeFile(file, bytes));

        Test::FakeNotificationCenter notices;
        Brannox::WidgetsContext::shared().setNotificationCenter(&notices);
        // Returns the body of the last "Settings not read" notice, or an empty string when there
        // is none. An empty expected body therefore means no such notice may appear.
        auto lastBody = [&notices] {
            QString body;
            for (const auto& notice : std::as_const(notices.added)) {
                if (notice.content.title == u"Settings not read")
                    body = notice.content.body;
            }
            return body;
        };
        UserDefaults damaged(file);
        QVERIFY(damaged.wasDamaged());
        UserDefaults::setStandard(&damaged);
        // As the start asks: the preferences before the list, a widget's consent after it.
        for (const char* key : {"calendarsAccess", "pinWidgetsToScreen", "screenGridStyle",
                                "showHiddenWidgetsOnStart"})
            (void)damaged.object(key);
        WidgetsStorage storage;
        const WidgetsStorage::StoredList read = storage.readList();
        // Lets queued work run so that a notice prompted by the reads so far can be posted before
        // remindersAccess is asked for.
        QCoreApplication::processEvents();
        (void)damaged.object("remindersAccess");
        // Storing a key again right after the damaged load must not remove its name from the
        // notice.
        for (const QString& key : storedAgain)
            damaged.setObject(key, 1);
        QCoreApplication::processEvents();
        // The expected names appear in the order the row lists them, joined by ", ", followed by
        // the path of the damaged copy.
        const QString expected =
            named.isEmpty()
                ? QString()
                : QStringLiteral("Settings that could not be read are back to their defaults: "
                                 "%1. The damaged file is kept at %2.corrupt.")
                      .arg(named.join(u", "), file);
        // The notice may be posted from the event loop, so the comparison is retried until it
        // matches or times out.
        QTRY_COMPARE(lastBody(), expected);
        // A setting the damage did not reach still reads its stored value of 2.
        QCOMPARE(damaged.object("calendarsAccess"), QVariant(qint64(2)));
        UserDefaults::setStandard(m_store.get());
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    // A choice stored as no value of its set, in a file that reads whole, is lost as a
    // damaged line is: told in the same notice, with no damaged copy to name.
    void aChoiceThatIsNoneOfItsSetIsTold_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("a number, not data") << QVariant(qint64(7));
        QTest::newRow("a style that does not exist") << QVariant(QByteArray(R"("bogus")"));
        QTest::newRow("data that is no JSON") << QVariant(QByteArray("so"));
    }
    // The stored value cannot decode as a ScreenGridStyle, so the default tirvelle is returned.
    // The notice then names screenGridStyle without the damaged-file sentence, because this file
    // reads whole.
    void aChoiceThatIsNoneOfItsSetIsTold()
    {
        QFETCH(QVariant, stored);
        Test::FakeNotificationCenter notices;
        Brannox::WidgetsContext::shared().setNotificationCenter(&notices);
        m_store->setObject("screenGridStyle", stored);
        m_store->setObject("kUserdefaultsWidgets", QStringLiteral(R"([{"type":"clock"}])"));
        const Brannox::CodableUserDefault<ScreenGridStyle> style(QStringLiteral("screenGridStyle"),
                                                                 ScreenGridStyle::tirvelle);
        QCOMPARE(style.value(), ScreenGridStyle::tirvelle);
        WidgetsStorage storage;
        // The list itself is intact and still yields its single entry.
        QCOMPARE(storage.readList().entries.size(), 1);
        QTRY_COMPARE(notices.added.size(), 1);
        QCOMPARE(notices.added.first().content.title, u"Settings not read"_qs);
        QCOMPARE(
            notices.added.first().content.body,
            u"Settings that could not be read are back to their defaults: screenGridStyle."_qs);
        // Falling back to the default does not overwrite what is stored.
        QCOMPARE(m_store->object("screenGridStyle"), stored);
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    // The byte after any "{" of a settings file turned into "}": every entry the damaged list
    // gives back is a stored widget entry in its place, as python3 reads the stored list, and
    // never the empty object the damage closed.
    void aBraceClosedByDamageGivesBackNoEmptyEntry()
    {
        // Six entries are built; the fourth has the unregistered type "hologram". The x origins
        // are 15 + i*180.2, so for example i=1 gives 195.2, which adds fractional numbers to the
        // text.
        QStringList entries;
        for (int i = 0; i < 6; ++i) {
            const char* entry = R"({"type":"%1","label":"Widget %2","positions":)"
                                R"([{"screenID":"1","origin":{"x":%3,"y":40},"spaceID":""}]})";
            entries.append(QString::fromUtf8(entry)
                               .arg(i == 3 ? u"hologram"_qs : u"clock"_qs)
                               .arg(i)
                               .arg(15 + i * 180.2));
        }
        // An entry with no type is inserted at index 2. Its nested objects add more braces to
        // spoil.
        entries.insert(2, uR"({"size":"small","positions":[{"origin":{"x":1,"y":2}}]})"_qs);
        const QString list = u'[' + entries.join(u',') + u']';
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.json"));
        const QByteArray bytes =
            writtenSettings(file, {{"calendarsAccess", 2},
                                   {"kUserdefaultsWidgets", list},
                                   {"screenGridStyle", QByteArray(R"("sonoma")")}});
        QList<qsizetype> spoiled;
        // Records every offset just after a "{" whose next byte is not already "}". Turning that
        // byte into "}" closes the object early.
        for (qsizetype at = 1; at < bytes.size(); ++at) {
            if (bytes[at - 1] == '{' && bytes[at] != '}')
                spoiled.append(at);
        }
        QJsonArray offsets;
        for (qsizetype at : spoiled)
            offsets.append(at);
        // For each spoiled byte, the stored entries that lie whole before it.
        QString error;
        // whole_entries_oracle.py receives the file and every offset at once. It returns one array
        // per offset listing the stored entries that lie whole before that point.
        const auto answer = Test::askPython(
            {Test::testSourceDir("tests/Tirvelle/Shell/whole_entries_oracle.py")},
            QJsonDocument(QJsonObject{{"file", file}, {"offsets", offsets}}), &error);
        QVERIFY2(answer, qPrintable(error));
        const QJsonArray answers = answer->array();
        QCOMPARE(answers.size(), spoiled.size());
        for (qsizetype i = 0; i < spoiled.size(); ++i) {
            QByteArray damagedBytes = bytes;
            // Each case spoils a single byte of a fresh copy, so the cases do not affect one
            // another.
            damagedBytes[spoiled[i]] = '}';
            QTemporaryDir each;
            const QString path = each.filePath(QStringLiteral("s.json"));
            QVERIFY(writeFile(path, damagedBytes));
            UserDefaults damaged(path);
            UserDefaults::setStandard(&damaged);
            const WidgetsStorage::StoredList read = WidgetsStorage().readList();
            UserDefaults::setStandard(m_store.get());
            QList<QJsonObject> wanted;
            for (const QJsonValue& entry : answers[i].toArray())
                wanted.append(entry.toObject());
            // On a mismatch, the message shows the offset, both entry counts and the 40 bytes
            // around the spoiled byte.
            QVERIFY2(
                read.entries == wanted,
                qPrintable(QStringLiteral("byte %1: %2 entries, %3 wanted: %4")
                               .arg(spoiled[i])
                               .arg(read.entries.size())
                               .arg(wanted.size())
                               .arg(QString::fromUtf8(damagedBytes.mid(spoiled[i] - 20, 40)))));
        }
    }

    void aKilledSaveLeavesTheOldOrTheNewList_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The second row runs the saver with --stopwatch, which adds one stopwatch entry to each
        // list.
        QTest::newRow("plain") << QStringList{};
        QTest::newRow("a stopwatch running") << QStringList{QStringLiteral("--stopwatch")};
    }

    // A child saving lists in a loop is killed again and again: the stored list always parses
    // and is one whole generation, never older than one seen before.
    void aKilledSaveLeavesTheOldOrTheNewList()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tirvelle.json"));
        qint64 lastGeneration = 0;
        // Runs 40 rounds; each one starts the saver on the same file and kills it.
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.start(QStringLiteral(WIDGETS_SAVER), QStringList{path} + arguments);
            QVERIFY(child.waitForStarted());
            // Waits for the saver's first output before the kill. The random pause of 1 to 39 ms
            // then lands the kill at varying points of its loop.
            QVERIFY2(child.waitForReadyRead(20000), "the saver never wrote");
            QTest::qWait(QRandomGenerator::global()->bounded(1, 40));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(20000));

            UserDefaults reread(path);
            // No ".corrupt" copy may appear, meaning the reread never found the file damaged.
            QVERIFY2(!QFile::exists(path + QStringLiteral(".corrupt")), "the settings file broke");
            UserDefaults::setStandard(&reread);
            const auto entries = WidgetsStorage().loadEntries();
            UserDefaults::setStandard(m_store.get());
            QVERIFY2(entries.has_value(), qPrintable(QStringLiteral("round %1").arg(round)));
            // Each list holds 30 entries, plus the stopwatch when the flag is given, and every one
            // of the 30 must carry the same generation.
            QCOMPARE(entries->size(), 30 + arguments.size());
            const qint64 generation = entries->first().components.value("generation").toLongLong();
            for (const StoredWidget& entry : entries->first(30))
                QCOMPARE(entry.components.value("generation").toLongLong(), generation);
            if (!arguments.isEmpty()) {
                QCOMPARE(entries->last().type, QStringLiteral("stopwatch"));
            }
            // A generation may not go back compared with the previous round, because an older list
            // must never reappear.
            QVERIFY(generation >= lastGeneration);
            lastGeneration = generation;
        }
        // After 40 rounds, a generation above 40 shows the saver completed more generations than
        // there were rounds.
        QVERIFY(lastGeneration > 40);
    }
};

TIRVELLE_TEST_MAIN(WidgetsStorageTest)
#include "tst_WidgetsStorage.moc"
