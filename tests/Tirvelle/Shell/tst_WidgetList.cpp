/*
 * Tests `WidgetList`, the item model over widgets kept as a JSON array under one `UserDefaults`
 * key through `WidgetsStorage`. initTestCase registers the sample kind and a "stopwatch" kind once
 * for all tests. Before each test, init installs a fresh standard store and a fake log sink, and
 * cleanup restores the previous sink and clears the standard store. Every list is observed by a
 * `QAbstractItemModelTester`. The tests cover roles and row updates, entries of kinds not made
 * kept in their place, damaged text kept aside under `WidgetsStorage::unreadableKey`, saving
 * mid-load, and no write before load.
 */
#include "Tirvelle/Shell/WidgetList.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Tirvelle;
using Brannox::UserDefaults;
using Brannox::WidgetKind;
using Brannox::WidgetRegistry;
using Brannox::WidgetSizeType;
using Test::SampleWidget;

namespace {

// The one stored kind this test build makes; "clock" and every other kind it does not.
class StopwatchKind : public SampleWidget
{
    Q_OBJECT
public:
    using SampleWidget::SampleWidget;
    // The title is what the first test reads back through TitleRole.
    QString title() const override { return QStringLiteral("Stopwatch"); }
};

// The tests read and write the stored list directly under this key to set up and check what the
// list saw.
const QString kListKey = QStringLiteral("kUserdefaultsWidgets");

QJsonArray storedArray(const UserDefaults& store)
{
    // A missing value or text that is not an array gives an empty QJsonArray, so size checks fail
    // rather than crash.
    return QJsonDocument::fromJson(store.object(kListKey).toString().toUtf8()).array();
}

// Builds count stopwatch entries labelled "0" to count-1, compact and with keys sorted by
// QJsonObject. For example, entries(2) gives
// [{"label":"0","type":"stopwatch"},{"label":"1","type":"stopwatch"}].
QString entries(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QJsonObject{{"type", "stopwatch"}, {"label", QString::number(i)}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QStringList labels(const WidgetList& list)
{
    QStringList result;
    // Casts each row to `SampleWidget`, so it is only valid while every row is a sample-derived
    // kind, as in these tests.
    for (int row = 0; row < list.rowCount(); ++row)
        result.append(static_cast<SampleWidget*>(list.widget(row))->label());
    return result;
}

} // namespace

class WidgetListTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_store;
    std::shared_ptr<Test::FakeLogSink> m_log;
    std::shared_ptr<Brannox::LogSink> m_previousLog;

    // Every list of these tests runs under the model tester.
    struct Checked
    {
        explicit Checked(WidgetsStorage& storage)
            : list(storage)
        {}
        WidgetList list;
        // Declared after list, so the tester is built after the list it watches and destroyed
        // before it.
        QAbstractItemModelTester tester{&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
    };

    // Loads and waits until every widget is made.
    static bool loadAll(WidgetList& list)
    {
        // The spy exists before load() so a loadFinished emitted at any point is caught. Any other
        // load result, such as nothing to load, counts as failure without waiting.
        QSignalSpy finished(&list, &WidgetList::loadFinished);
        if (list.load() != WidgetList::LoadResult::loading)
            return false;
        return finished.wait(10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        SampleWidget::registerKind();
        // Registry entries persist across every test function, so this is done once rather than in
        // init.
        WidgetRegistry::add(WidgetKind::of<StopwatchKind>("stopwatch", SampleWidget::view()));
    }

    void init()
    {
        m_store = std::make_unique<UserDefaults>();
        // Each test gets an empty store, so no stored list or aside copy leaks from one test into
        // the next.
        UserDefaults::setStandard(m_store.get());
        m_log = std::make_shared<Test::FakeLogSink>();
        // setSink returns the sink it replaced, which cleanup puts back.
        m_previousLog = Brannox::Sherlog::setSink(m_log);
    }
    void cleanup()
    {
        Brannox::Sherlog::setSink(m_previousLog);
        UserDefaults::setStandard(nullptr);
    }

    void rowsFollowAddingChangingAndRemoving()
    {
        WidgetsStorage storage;
        Checked checked(storage);
        WidgetList& list = checked.list;
        // With nothing stored, load reports nothing and starts no asynchronous work.
        QCOMPARE(list.load(), WidgetList::LoadResult::nothing);
        QCOMPARE(list.roleNames().value(WidgetList::TypeRole), QByteArray("type"));
        QCOMPARE(list.roleNames().value(WidgetList::WidgetRole), QByteArray("widget"));

        auto* first = new StopwatchKind(false);
        auto* second = new StopwatchKind(false);
        list.append(first);
        list.append(second);
        QCOMPARE(list.rowCount(), 2);
        const QModelIndex row = list.index(1);
        QCOMPARE(row.data(WidgetList::TypeRole).toString(), QStringLiteral("stopwatch"));
        QCOMPARE(row.data(WidgetList::WidgetRole).value<Brannox::BaseWidget*>(), second);
        QCOMPARE(row.data(WidgetList::TitleRole).toString(), QStringLiteral("Stopwatch"));

        QSignalSpy changed(&list, &WidgetList::dataChanged);
        // Changing the size through editWindow must emit dataChanged for that widget's row, and
        // SizeRole then reads "large".
        second->editWindow([](auto& window) { window.setSizeType(WidgetSizeType::large); });
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toModelIndex(), row);
        QCOMPARE(row.data(WidgetList::SizeRole).toString(), QStringLiteral("large"));

        QSignalSpy deleted(&list, &WidgetList::widgetDeleted);
        // Marking a widget deleted emits widgetDeleted exactly once, carrying that widget.
        first->setDeleted(true);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().first().value<Brannox::BaseWidget*>(), first);
        list.remove(first);
        QCOMPARE(list.widgets(), QList<Brannox::BaseWidget*>{second});
        list.clear();
        QCOMPARE(list.rowCount(), 0);
    }

    // Entries this build does not make are written back as they were read, in their place.
    void unknownEntriesAreKeptInTheirPlace()
    {
        // Of these eight entries, only the two with type exactly "stopwatch" ("a" and "d") become
        // widgets. "Stopwatch" differs in case, one entry has no type and one has a numeric type;
        // all are expected back verbatim.
        const QString text =
            uR"([{"type":"radar","size":"small","location":{"name":"Oslo"}},)"
            uR"({"type":"stopwatch","label":"a"},{"type":"hologram","x":[1,2.5,null]},)"
            uR"({"type":"Stopwatch","label":"b"},{"size":"large"},{"type":7},)"
            uR"({"type":"sample","label":"c"},{"type":"stopwatch","label":"d"}])"_qs;
        m_store->setObject(kListKey, text);
        const QJsonArray stored = QJsonDocument::fromJson(text.toUtf8()).array();
        WidgetsStorage storage;
        {
            // The list lives in its own scope, so the store is read only after the list has been
            // destroyed.
            Checked checked(storage);
            QVERIFY(loadAll(checked.list));
            QCOMPARE(labels(checked.list), (QStringList{"a", "d"}));
            auto* added = new StopwatchKind(false);
            added->setLabel("e");
            checked.list.append(added);
            checked.list.saveNow();
        }
        const QJsonArray written = storedArray(*m_store);
        // Eight stored entries plus the appended "e" make nine.
        QCOMPARE(written.size(), stored.size() + 1);
        // These are the entries that were never made into widgets. They are compared as JSON
        // values, so key order and number spelling in the text do not matter.
        for (int i : {0, 2, 3, 4, 5, 6})
            QCOMPARE(written[i], stored[i]);
        QCOMPARE(written[1].toObject().value("label"), QJsonValue("a"));
        QCOMPARE(written[7].toObject().value("label"), QJsonValue("d"));
        // The appended widget goes after every stored entry, including the kept unknown ones.
        QCOMPARE(written[8].toObject().value("label"), QJsonValue("e"));
    }

    // Only unknown kinds: nothing to show, but the list is kept.
    void aListOfUnknownKindsOnlyIsKept()
    {
        const QString text = uR"([{"type":"radar"},{"type":"hologram"}])"_qs;
        m_store->setObject(kListKey, text);
        WidgetsStorage storage;
        Checked checked(storage);
        // No known kind means nothing to show. Even so, the save below must write both unknown
        // entries back rather than an empty array.
        QCOMPARE(checked.list.load(), WidgetList::LoadResult::nothing);
        checked.list.saveNow();
        QCOMPARE(storedArray(*m_store), QJsonDocument::fromJson(text.toUtf8()).array());
    }

    void unreadableListsAreKeptAside_data()
    {
        QTest::addColumn<QString>("text");
        // The whole widgets before the damage, which come back.
        QTest::addColumn<int>("before");
        const QString two = entries(2);
        // Dropping the last seven characters ("atch\"}]") of entries(2) leaves the second entry
        // ending in "stopw", so only the first widget is whole.
        QTest::newRow("cut short") << two.left(two.size() - 7) << 1;
        QTest::newRow("NaN") << uR"([{"type":"stopwatch","label":NaN}])"_qs << 0;
        QTest::newRow("1e999") << uR"([{"type":"stopwatch","elapsed":1e999}])"_qs << 0;
        // The value is an array nested 2000 levels deep inside the only entry; no widget is
        // expected back.
        QTest::newRow("nested 2000 deep")
            << uR"([{"type":"stopwatch","x":)"_qs + QString(2000, u'[') + QString(2000, u']') +
                   u"}]"_qs
            << 0;
        // The top level is an object rather than an array, so there is no list to take widgets
        // from.
        QTest::newRow("an object") << uR"({"type":"stopwatch"})"_qs << 0;
        QTest::newRow("an array with a non-object")
            << uR"([{"type":"stopwatch","label":"a"},"stopwatch"])"_qs << 1;
        QTest::newRow("type twice")
            << uR"([{"type":"stopwatch","label":"a","type":"clock"}])"_qs << 0;
        QTest::newRow("type twice, escaped")
            << uR"([{"type":"clock","t\u0079pe":"stopwatch"}])"_qs << 0;
        QString spoiled = two;
        // In entries(2), the character ten places after the "}" of "},{" is the ":" following the
        // second entry's "label". Making it ';' spoils only that entry.
        spoiled[spoiled.indexOf(u"},{"_qs) + 10] = u';';
        QTest::newRow("a byte spoiled in the second entry") << spoiled << 1;
        // The second entry's first key would come back alone, as an entry of no kind.
        QString braced = two;
        // The last `,"type"` in entries(2) belongs to the second entry, so it becomes
        // {"label":"1"}"type":"stopwatch"}].
        braced[braced.lastIndexOf(uR"(,"type")"_qs)] = u'}';
        QTest::newRow("a comma in the second entry turned into a brace") << braced << 1;
        // The only entry before the damage is whole but of an unknown kind, so no widget comes
        // back.
        QTest::newRow("only an unknown kind before the damage")
            << uR"([{"type":"hologram"},{"type":"stopwatch",)"_qs << 0;
    }

    // The text stays in place and a copy is kept aside; an empty list never replaces it. The
    // whole widgets before the damage come back. The user is told.
    void unreadableListsAreKeptAside()
    {
        QFETCH(QString, text);
        QFETCH(int, before);
        m_store->setObject(kListKey, text);
        WidgetsStorage storage;
        Checked checked(storage);
        Test::FakeNotificationCenter notices;
        // The fake center is installed only around load(), so the notice is expected to be posted
        // during that call. It is cleared afterwards so the shared context keeps no pointer to
        // this local object.
        Brannox::WidgetsContext::shared().setNotificationCenter(&notices);
        const auto loaded = checked.list.load();
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
        QCOMPARE(notices.added.size(), 1);
        const QString body = notices.added.first().content.body;
        // The damaged text is copied aside exactly as it was, for every row.
        QCOMPARE(m_store->object(WidgetsStorage::unreadableKey).toString(), text);
        const auto lines = m_log->lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
            return line.level == Brannox::LogLevel::Error &&
                   line.text.contains(u"cannot be read"_qs);
        }));
        // Every row with recoverable widgets expects exactly one, which the notice text states.
        if (before > 0) {
            QCOMPARE(loaded, WidgetList::LoadResult::loading);
            QVERIFY2(body.startsWith(u"The widget list was damaged: 1 widget came back."_qs),
                     qPrintable(body));
            QSignalSpy finished(&checked.list, &WidgetList::loadFinished);
            // Recovered widgets are still made after load() returns, so the rows appear only once
            // loadFinished is emitted.
            QVERIFY(finished.wait());
            QCOMPARE(checked.list.rowCount(), before);
            checked.list.saveNow();
            // A save writes only the recovered widgets to the list key, while the full damaged
            // text stays aside.
            QCOMPARE(storedArray(*m_store).size(), before);
            QCOMPARE(m_store->object(WidgetsStorage::unreadableKey).toString(), text);
            return;
        }
        QCOMPARE(loaded, WidgetList::LoadResult::unreadable);
        QVERIFY2(body.startsWith(u"The widget list could not be read: no widget came back."_qs),
                 qPrintable(body));
        QCOMPARE(checked.list.rowCount(), 0);
        // Even an explicit save request must leave the damaged text under the list key, not
        // overwrite it with "[]".
        checked.list.requestSave();
        checked.list.saveNow();
        QCOMPARE(m_store->object(kListKey).toString(), text);

        // A widget added afterwards is saved; the unreadable text is still aside.
        checked.list.append(new StopwatchKind(false));
        checked.list.saveNow();
        QCOMPARE(storedArray(*m_store).size(), 1);
        QCOMPARE(m_store->object(WidgetsStorage::unreadableKey).toString(), text);
    }

    // One widget per event-loop turn; a save in the middle writes every entry.
    void aSaveDuringLoadingKeepsTheEntriesNotReachedYet()
    {
        // 2000 entries labelled "0" to "1999", enough that loading spans many event-loop turns.
        m_store->setObject(kListKey, entries(2000));
        WidgetsStorage storage;
        Checked checked(storage);
        WidgetList& list = checked.list;
        QSignalSpy made(&list, &WidgetList::widgetLoaded);
        QCOMPARE(list.load(), WidgetList::LoadResult::loading);
        // load() returns before any widget is made, so there are no rows yet.
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(made.wait());
        // The first wait ends after a single widget, showing that widgets are made one per turn
        // rather than in a batch.
        QCOMPARE(made.size(), 1);
        QTRY_VERIFY(made.size() >= 10);
        QVERIFY(list.isLoading());
        // The save happens mid-load, with some entries not made yet. It must write made widgets
        // and unreached entries together, in stored order.
        list.saveNow();
        const QJsonArray written = storedArray(*m_store);
        QCOMPARE(written.size(), 2000);
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(written[i].toObject().value("label").toString(), QString::number(i));

        // Removing a widget made already does not skip one still to come.
        list.remove(list.widget(0));
        QSignalSpy finished(&list, &WidgetList::loadFinished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(list.rowCount(), 1999);
        QCOMPARE(labels(list).first(), QStringLiteral("1"));
    }

    void nothingIsWrittenBeforeLoading()
    {
        const QString text = entries(1);
        m_store->setObject(kListKey, text);
        WidgetsStorage storage;
        Checked checked(storage);
        // A save before load() must leave the stored text untouched, since the list does not yet
        // know what is stored.
        checked.list.saveNow();
        QCOMPARE(m_store->object(kListKey).toString(), text);
    }
};

TIRVELLE_TEST_MAIN(WidgetListTest)
#include "tst_WidgetList.moc"
