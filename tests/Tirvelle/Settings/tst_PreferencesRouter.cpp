/*
 * Tests PreferencesRouter, a browser-like history of preference tabs with an index into it. Each
 * data row seeds a history and an index, plays steps through play(), then checks the history, the
 * index and whether back and forward are allowed. Rows cover these cases: navigating to the shown
 * tab changes nothing; a new tab cuts the entries after the index and is appended; an empty entry
 * stands for no selection; an index outside the history shows nothing.
 */
#include "Tirvelle/Shell/PreferencesRouter.h"

#include "tests/Support/TestMain.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace Tirvelle;
using Entry = PreferencesRouter::Entry;
using History = QList<Entry>;

// Entry must be known to the meta-type system so History can be a QTest data column that QTEST
// compares.
Q_DECLARE_METATYPE(Entry)

namespace {

constexpr auto general = PreferenceTab::general;
constexpr auto appearance = PreferenceTab::appearance;
constexpr auto shortcuts = PreferenceTab::shortcuts;
constexpr auto about = PreferenceTab::about;

// One step: "nav:<tab>" (or "nav:" for the empty entry), "back", "forward".
void play(PreferencesRouter& router, const QString& step)
{
    // Anything else is a nav step. mid(4) drops the "nav:" prefix, so "nav:about" gives "about"
    // and "nav:" gives an empty name, which the router stores as an empty entry.
    if (step == QLatin1StringView("back"))
        router.goBack();
    else if (step == QLatin1StringView("forward"))
        router.goForward();
    else
        router.navigateTo(step.mid(4));
}

} // namespace

class PreferencesRouterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty history has no current tab and its name is an empty string.
    void aNewRouterShowsNothing()
    {
        PreferencesRouter router;
        QCOMPARE(router.currentTab(), std::nullopt);
        QVERIFY(!router.canGoBack());
        QVERIFY(!router.canGoForward());
        QCOMPARE(router.currentTabName(), QString());
    }

    void history_data()
    {
        QTest::addColumn<History>("start");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<History>("history");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("canGoForward");

        QTest::newRow("opened on a tab")
            << History{general} << 0 << QStringList{} << History{general} << 0 << false << false;
        QTest::newRow("the shown page adds nothing")
            << History{general} << 0 << QStringList{"nav:general"} << History{general} << 0 << false
            << false;
        QTest::newRow("a new page is appended")
            << History{general} << 0 << QStringList{"nav:appearance"}
            << History{general, appearance} << 1 << true << false;
        // Going back moves only the index and leaves the later entries for forward.
        QTest::newRow("back twice keeps the history")
            << History{general, appearance, shortcuts} << 2 << QStringList{"back", "back"}
            << History{general, appearance, shortcuts} << 0 << false << true;
        // From index 0, appearance and shortcuts are dropped before about is added.
        QTest::newRow("the forward history is cut before a new entry")
            << History{general, appearance, shortcuts} << 0 << QStringList{"nav:about"}
            << History{general, about} << 1 << true << false;
        QTest::newRow("back returns to the page before")
            << History{general, appearance, shortcuts} << 0 << QStringList{"nav:about", "back"}
            << History{general, about} << 0 << false << true;
        QTest::newRow("back at the start does nothing")
            << History{general, about} << 0 << QStringList{"back"} << History{general, about} << 0
            << false << true;
        QTest::newRow("forward at the end does nothing")
            << History{general, about} << 1 << QStringList{"forward"} << History{general, about}
            << 1 << true << false;
        // An empty name becomes std::nullopt in the history.
        QTest::newRow("a lost selection appends an empty entry")
            << History{general} << 0 << QStringList{"nav:"} << History{general, std::nullopt} << 1
            << true << false;
        // The new empty entry equals the shown one, so nothing is appended.
        QTest::newRow("two empty entries are equal")
            << History{general, std::nullopt} << 1 << QStringList{"nav:"}
            << History{general, std::nullopt} << 1 << true << false;
        // With index 5 over one entry, about is appended and the index goes to 6. That is still
        // past the end, so neither back nor forward is allowed.
        QTest::newRow("an index past the end shows nothing and appends")
            << History{general} << 5 << QStringList{"nav:about"} << History{general, about} << 6
            << false << false;
        // Index −1 cuts every entry, so about ends up alone at index 0.
        QTest::newRow("an index before the start cuts everything")
            << History{general, appearance} << -1 << QStringList{"nav:about"} << History{about} << 0
            << false << false;
    }

    // The history is set before the index so the index refers to the seeded entries.
    void history()
    {
        QFETCH(History, start);
        QFETCH(int, index);
        QFETCH(QStringList, steps);
        PreferencesRouter router;
        router.setHistory(start);
        router.setIndex(index);
        for (const QString& step : steps)
            play(router, step);
        QTEST(router.history(), "history");
        QTEST(router.index(), "expectedIndex");
        QTEST(router.canGoBack(), "canGoBack");
        QTEST(router.canGoForward(), "canGoForward");
    }

    // Back at index 0 and forward at the last entry are also no-ops, so none of the three calls
    // emits changed.
    void navigatingToTheShownPagePublishesNothing()
    {
        PreferencesRouter router;
        router.setHistory({about});
        router.setIndex(0);
        QSignalSpy changes(&router, &PreferencesRouter::changed);
        router.navigate(about);
        router.goBack();
        router.goForward();
        QCOMPARE(changes.size(), 0);
    }

    // Index 2 points at an empty entry and index 3 lies past the end. Both give no tab.
    void theCurrentTabIsTheEntryAtTheIndex()
    {
        PreferencesRouter router;
        router.setHistory({general, about, std::nullopt});
        router.setIndex(1);
        QCOMPARE(router.currentTab(), about);
        QCOMPARE(router.currentTabName(), QStringLiteral("about"));
        router.setIndex(2);
        QCOMPARE(router.currentTab(), std::nullopt);
        router.setIndex(3);
        QCOMPARE(router.currentTab(), std::nullopt);
    }
};

TIRVELLE_TEST_MAIN(PreferencesRouterTest)
#include "tst_PreferencesRouter.moc"
