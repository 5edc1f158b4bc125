/*
 * Tests the options pages that the popover builds for widgets. Each page is made through a harness
 * and shown in a window, then the test checks what a user sees and what clicks write back to the
 * widget. The Page helper wraps one harness, counts the two navigation callbacks, and lists the
 * visible named rows in tree order, which the data-driven tests compare with expected lists. A
 * fake colour panel host is installed as the shared host for the whole run in initTestCase and
 * removed in cleanupTestCase, so the colour tests can watch it through m_colorPanel.
 */
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/RemindersWidget.h"
#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/PaletteColor.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/WidgetColor.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Brannox/Calendar/FakeEventStore.h"
#include "tests/Support/FakeColorPanelHost.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Tirvelle;
using Test::findItem;

namespace {

/// One options page (or part of one) made as the popover makes it, shown in a window.
class Page
{
public:
    // The two callbacks are set on the harness context before the page is made, and each only
    // bumps a counter, so tests can count clicks on the add-widgets and general-settings buttons
    // without opening any real menu or preferences window.
    Page(const QUrl& url, Brannox::BaseWidget& widget, bool useColor, bool useBackground)
    {
        m_harness.context().setToggleMenuWindow([this] { ++menuToggles; });
        m_harness.context().setShowGeneralPreferences([this] { ++settingsShown; });
        m_shown = Test::OptionsPageHarness::show(
            m_harness.make(url, widget, useColor, useBackground), 0, {400, 700});
        // qFail records the failure but does not stop the constructor, so m_shown stays null and
        // every caller must check isReady before using the page.
        if (!m_shown)
            QTest::qFail("the page was not made or not shown", __FILE__, __LINE__);
    }

    // False when the page was never shown, and also after destroy has dropped the page item.
    bool isReady() const { return m_shown && m_shown->page; }
    // These accessors dereference m_shown without checking it, so they are only valid after
    // isReady has returned true.
    QQuickItem* root() const { return m_shown->page.get(); }
    QQuickItem* find(const QString& name) const { return m_shown->find(name); }
    // Drops only the page item; the harness and the shown window stay alive, which lets a test see
    // what happens when the page goes away.
    void destroy() { m_shown->page.reset(); }
    bool click(const QString& name) { return m_shown->click(name); }
    /// The rows and cards a user sees, in order, by object name.
    QStringList shown() const
    {
        // Only these object names are reported; every other visible item is walked through but
        // never listed, so the result holds just the rows and cards the tests compare.
        static const QStringList names{
            u"hundredthsSwitch"_qs,    u"colorRow"_qs,  u"colorSeparator"_qs, u"backgroundRow"_qs,
            u"backgroundSeparator"_qs, u"sizeRow"_qs,   u"sizeSeparator"_qs,  u"pinRow"_qs,
            u"shortcutsSection"_qs,    u"deleteCell"_qs};
        QStringList seen;
        // Starts at the page root, so an invisible root yields an empty list.
        collect(m_shown->page.get(), names, seen);
        return seen;
    }

    int menuToggles = 0;
    int settingsShown = 0;

private:
    // Depth-first, parent before children. An invisible item prunes its whole subtree, so a hidden
    // row hides any named items inside it. For example, if colorRow is hidden, neither it nor any
    // named child of it appears.
    static void collect(QQuickItem* item, const QStringList& names, QStringList& seen)
    {
        if (!item || !item->isVisible())
            return;
        if (names.contains(item->objectName()))
            seen.append(item->objectName());
        // Columns lay their items out in this order.
        for (QQuickItem* child : item->childItems())
            collect(child, names, seen);
    }

    // Declared before m_shown, so members are destroyed in reverse order and the shown page is
    // released before the harness that made it.
    Test::OptionsPageHarness m_harness;
    std::unique_ptr<Test::ShownOptionsPage> m_shown;
};

/// The texts shown below `item`.
void collectTexts(QQuickItem* item, QStringList& texts)
{
    // Invisible items and their subtrees are skipped, so only text a user can actually read is
    // collected.
    if (!item || !item->isVisible())
        return;
    // Matches on the class-name prefix, so any Qt Quick class whose name starts with QQuickText is
    // read through its "text" property.
    if (QByteArray(item->metaObject()->className()).startsWith("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

// The shared default-sections view. Tests that use it pass the colour and background flags
// themselves instead of taking them from pageFor.
QUrl defaultSections()
{
    return CustomOptionsWidget::pageUrl(QStringLiteral("DefaultSections.qml"));
}

} // namespace

class TestOptionsPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every page built in this run finds this fake through the shared host, so colour-panel
    // effects are visible in m_colorPanel.
    void initTestCase() { ColorPanelHost::setShared(&m_colorPanel); }
    // Cleared so the shared host does not keep pointing at a member of this test object after it
    // is gone.
    void cleanupTestCase() { ColorPanelHost::setShared(nullptr); }

    // Each row lists the exact visible rows expected for one flag pair. For instance, "colour
    // only" expects colorRow and colorSeparator followed by the five tail names, seven in all.
    void defaultSectionsShowTheFlaggedRows_data()
    {
        QTest::addColumn<bool>("useColor");
        QTest::addColumn<bool>("useBackground");
        QTest::addColumn<QStringList>("rows");
        // These five rows appear whatever the flags are, always after any colour and background
        // rows.
        const QStringList tail{u"sizeRow"_qs, u"sizeSeparator"_qs, u"pinRow"_qs,
                               u"shortcutsSection"_qs, u"deleteCell"_qs};
        QTest::newRow("both") << true << true
                              << QStringList{u"colorRow"_qs, u"colorSeparator"_qs,
                                             u"backgroundRow"_qs, u"backgroundSeparator"_qs} +
                                     tail;
        QTest::newRow("colour only")
            << true << false << QStringList{u"colorRow"_qs, u"colorSeparator"_qs} + tail;
        QTest::newRow("background only")
            << false << true << QStringList{u"backgroundRow"_qs, u"backgroundSeparator"_qs} + tail;
        QTest::newRow("neither") << false << false << tail;
    }
    // The flags go straight to Page, bypassing pageFor, so they alone decide the colour and
    // background rows. The hundredths switch is never expected here because the default-sections
    // view does not show it.
    void defaultSectionsShowTheFlaggedRows()
    {
        QFETCH(bool, useColor);
        QFETCH(bool, useBackground);
        QFETCH(QStringList, rows);
        Brannox::StopwatchWidget widget(false);
        Page page(defaultSections(), widget, useColor, useBackground);
        QVERIFY(page.isReady());
        QCOMPARE(page.shown(), rows);
    }

    // Here pageFor chooses the view and flags for each kind. The stopwatch's page adds the
    // hundredths switch ahead of both optional rows, the sample class gets only the colour rows,
    // and the notice card shows just shortcuts and delete.
    void eachKindOpensItsPage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        const QStringList tail{u"sizeRow"_qs, u"sizeSeparator"_qs, u"pinRow"_qs,
                               u"shortcutsSection"_qs, u"deleteCell"_qs};
        QTest::newRow("stopwatch")
            << u"stopwatch"_qs
            << QStringList{u"hundredthsSwitch"_qs, u"colorRow"_qs, u"colorSeparator"_qs,
                           u"backgroundRow"_qs, u"backgroundSeparator"_qs} +
                   tail;
        QTest::newRow("a class without a row")
            << u"sample"_qs << QStringList{u"colorRow"_qs, u"colorSeparator"_qs} + tail;
        QTest::newRow("notice card")
            << u"notification"_qs << QStringList{u"shortcutsSection"_qs, u"deleteCell"_qs};
    }
    void eachKindOpensItsPage()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        std::unique_ptr<Brannox::BaseWidget> widget;
        // Any kind other than these two falls through to a notification widget.
        if (kind == u"stopwatch")
            widget = std::make_unique<Brannox::StopwatchWidget>(false);
        else if (kind == u"sample")
            widget = std::make_unique<Test::SampleWidget>(false);
        else
            widget = std::make_unique<Brannox::NotificationWidget>(nullptr);
        // The view and flags are passed to Page unchanged, so the expected rows test pageFor's
        // choice as well as the view.
        const OptionsPage options = CustomOptionsWidget::pageFor(*widget);
        Page page(options.view, *widget, options.useColor, options.useBackground);
        QVERIFY(page.isReady());
        QCOMPARE(page.shown(), rows);
    }

    // The duration is set to 12.5 only to prove that flipping the switch leaves it untouched.
    void theHundredthsSwitchWritesOnlyItsFlag()
    {
        Brannox::StopwatchWidget widget(false);
        widget.setDuration(12.5);
        const auto options = CustomOptionsWidget::pageFor(widget);
        Page page(options.view, widget, options.useColor, options.useBackground);
        QVERIFY(page.isReady());
        QCOMPARE(page.find(u"hundredthsSwitch"_qs)->property("checked").toBool(), true);
        // The spies are created after the page is shown, so only signals caused by the click are
        // counted.
        QSignalSpy windowEdits(&widget, &Brannox::BaseWidget::windowChanged);
        QSignalSpy durations(&widget, &Brannox::StopwatchWidget::durationChanged);
        QVERIFY(page.click(u"hundredthsSwitch"_qs));
        // The flag is written as the click is handled, while the switch's own checked state
        // catches up later, which is why the next check retries.
        QCOMPARE(widget.showMilliseconds(), false);
        QTRY_COMPARE(page.find(u"hundredthsSwitch"_qs)->property("checked").toBool(), false);
        QCOMPARE(widget.duration(), 12.5);
        QCOMPARE(durations.size(), 0);
        // No windowChanged signal, so the switch writes its flag without editing the widget's
        // window.
        QCOMPARE(windowEdits.size(), 0);
    }

    void sizePinDeleteAndShortcutsAct()
    {
        Brannox::StopwatchWidget widget(false);
        Page page(defaultSections(), widget, true, false);
        QVERIFY(page.isReady());

        // Size, pin, the navigation buttons and delete are driven in one shown page. Each write is
        // checked at once, and each visual mark is checked with a retry.
        QVERIFY(page.click(u"size-large"_qs));
        QCOMPARE(widget.window().sizeType(), Brannox::WidgetSizeType::large);
        QTRY_VERIFY(page.find(u"size-large"_qs)->property("isSelected").toBool());

        QVERIFY(page.click(u"pinToggle"_qs));
        QVERIFY(widget.window().pinToTop());
        // Once pinned, the pin disc takes the widget's colour.
        QTRY_COMPARE(page.find(u"pinDisc"_qs)->property("color").value<QColor>(), widget.color());
        QVERIFY(page.click(u"pinToggle"_qs));
        QVERIFY(!widget.window().pinToTop());

        QVERIFY(page.click(u"addWidgetsButton"_qs));
        QVERIFY(page.click(u"generalSettingsButton"_qs));
        // Each button fired its callback exactly once, counted by the lambdas installed in Page.
        QCOMPARE(page.menuToggles, 1);
        QCOMPARE(page.settingsShown, 1);

        QVERIFY(page.click(u"deleteButton"_qs));
        QVERIFY(widget.isDeleted());
    }

    // What a user reads at each row: its title, shown.
    void theRowsTitles_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("size") << u"sizeRow"_qs << u"Size"_qs;
        QTest::newRow("pin") << u"pinRow"_qs << u"Pin to Top"_qs;
        QTest::newRow("delete") << u"deleteCell"_qs << u"Delete"_qs;
        QTest::newRow("background") << u"backgroundRow"_qs << u"Background"_qs;
    }
    void theRowsTitles()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        Brannox::StopwatchWidget widget(false);
        Page page(defaultSections(), widget, true, true);
        QVERIFY(page.isReady());
        QStringList texts;
        collectTexts(page.find(row), texts);
        // On failure, every text found under the row is printed, joined by " | ".
        QVERIFY2(texts.contains(title), qPrintable(texts.join(u" | "_qs)));
    }

    // With an album, four segments: beside the title where they fit, never over it.
    void theBackgroundSegmentsStandClearOfTheTitle_data()
    {
        QTest::addColumn<bool>("album");
        QTest::addColumn<int>("segments");
        QTest::newRow("no album") << false << 3;
        QTest::newRow("album") << true << 4;
    }
    // Without an album source the row offers three segments; with one it offers four. Each segment
    // must stay clear of the title and inside the row.
    void theBackgroundSegmentsStandClearOfTheTitle()
    {
        QFETCH(bool, album);
        QFETCH(int, segments);
        Brannox::StopwatchWidget widget(false);
        // The album source is set before the page is made, so the page starts with the fourth
        // segment.
        if (album) {
            widget.editWindow([](Brannox::WidgetWindow& window) {
                window.setPhotoSource(
                    std::make_shared<Brannox::LibraryAlbumSource>(QStringLiteral("Trip")));
            });
        }
        Page page(defaultSections(), widget, true, true);
        QVERIFY(page.isReady());
        page.root()->setWidth(300); // the options popover's rows
        QQuickItem* row = page.find(u"backgroundRow"_qs);
        QQuickItem* title = findItem(row, u"title"_qs);
        QQuickItem* group = findItem(row, u"segments"_qs);
        QVERIFY(title && group);
        // Maps an item's own bounds into scene coordinates, so rectangles from different parents
        // can be compared.
        const auto rectOf = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // The group also holds its repeater as a child, hence the minus one: with an album there
        // are five children and four segments.
        QTRY_COMPARE(int(group->childItems().size()) - 1, segments); // and the repeater
        const QRectF titleRect = rectOf(title);
        const QRectF rowRect = rectOf(row);
        for (const QString& name :
             {u"segmentNone"_qs, u"segmentFile"_qs, u"segmentPhoto"_qs, u"segmentAlbum"_qs}) {
            QQuickItem* segment = findItem(row, name);
            // Without an album, the album segment is not checked, since it is not expected to
            // exist.
            if (!album && name == u"segmentAlbum")
                continue;
            QVERIFY(segment);
            const QRectF rect = rectOf(segment);
            // On failure, the message gives the segment's left edge and the title's right edge.
            QVERIFY2(!rect.intersects(titleRect),
                     qPrintable(u"%1 at %2 over the title at %3"_qs.arg(name).arg(rect.x()).arg(
                         titleRect.right())));
            // The segment must also lie fully inside the row, so it cannot be pushed out past the
            // edge.
            QVERIFY(rowRect.contains(rect));
        }
    }

    void thePinSymbolIsBlackOnAWhiteWidget()
    {
        Brannox::StopwatchWidget widget(false);
        // The colour is set before the page is made, so the first check needs no retry.
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setColor(Brannox::WidgetColor::palette(Brannox::PaletteColor::appWhite));
        });
        Page page(defaultSections(), widget, true, false);
        QVERIFY(page.isReady());
        QCOMPARE(page.find(u"pinSymbol"_qs)->property("color").value<QColor>(), QColor(Qt::black));
        // A later colour change must reach the shown page; white turns the symbol black and red
        // turns it white.
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setColor(Brannox::WidgetColor::palette(Brannox::PaletteColor::appRed));
        });
        QTRY_COMPARE(page.find(u"pinSymbol"_qs)->property("color").value<QColor>(),
                     QColor(Qt::white));
    }

    void swatchesChooseAndNameTheColour()
    {
        Brannox::StopwatchWidget widget(false);
        Page page(defaultSections(), widget, true, false);
        QVERIFY(page.isReady());
        // With no colour stored, the widget follows the global colour: the name reads "Global" and
        // the global swatch is marked.
        QCOMPARE(page.find(u"colorName"_qs)->property("text").toString(), u"Global"_qs);
        QVERIFY(page.find(u"globalSwatch"_qs)->property("isSelected").toBool());

        QVERIFY(page.click(u"swatch-appPink"_qs));
        // A palette swatch stores that palette entry, and the name label follows a little later.
        QCOMPARE(widget.window().paletteColor(), std::optional(Brannox::PaletteColor::appPink));
        QTRY_COMPARE(page.find(u"colorName"_qs)->property("text").toString(), u"Pink"_qs);
        QVERIFY(page.find(u"swatch-appPink"_qs)->property("isSelected").toBool());
        QVERIFY(!page.find(u"globalSwatch"_qs)->property("isSelected").toBool());
        // The white swatch marks itself in black, the others in white.
        QCOMPARE(page.find(u"swatch-appWhite"_qs)->property("lightAppearance").toBool(), false);
        QCOMPARE(page.find(u"swatch-appPink"_qs)->property("lightAppearance").toBool(), true);

        QVERIFY(page.click(u"globalSwatch"_qs));
        // The global swatch clears the stored colour rather than storing a value.
        QVERIFY(!widget.window().color());
        QTRY_COMPARE(page.find(u"colorName"_qs)->property("text").toString(), u"Global"_qs);
    }

    void seedingNeverWritesTheColour_data()
    {
        // An empty string means no colour is set at all, so the widget uses the global colour.
        QTest::addColumn<QString>("stored"); // empty: none
        QTest::newRow("global") << QString();
        QTest::newRow("palette") << u"appRed"_qs;
        QTest::newRow("custom") << u"#336699"_qs;
        QTest::newRow("custom white") << u"#FFFFFF"_qs;
    }
    void seedingNeverWritesTheColour()
    {
        QFETCH(QString, stored);
        Brannox::StopwatchWidget widget(false);
        // The colour is stored before the spy exists, so this setup edit is never counted.
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.setColor(stored.isEmpty() ? std::nullopt
                                             : Brannox::WidgetColor::fromRaw(stored));
        });
        QSignalSpy edits(&widget, &Brannox::BaseWidget::windowChanged);
        Page page(defaultSections(), widget, true, false);
        QVERIFY(page.isReady());
        QQuickItem* picker = page.find(u"colorPicker"_qs);
        // Building the page seeds the picker from the widget without writing the widget back.
        QCOMPARE(edits.size(), 0);
        // The seed is white when no colour is stored, and otherwise the stored colour.
        // QColor::rgb() is opaque, so only the RGB parts are compared.
        const QColor seed = stored.isEmpty() ? QColor(Qt::white) : widget.window().color()->color();
        QCOMPARE(picker->property("customColor").value<QColor>().rgb(), seed.rgb());

        // The first colour the user then sets in the panel is the widget's.
        picker->setProperty("customColor", QColor(0x12, 0x34, 0x56));
        // Writing the picker's property stands in for the panel. Exactly one window edit follows,
        // storing a custom colour whose raw value is the six hex digits without a leading '#'.
        QCOMPARE(edits.size(), 1);
        QVERIFY(widget.window().isCustomColor());
        QCOMPARE(widget.window().color()->rawValue(), u"123456"_qs);
        QTRY_COMPARE(page.find(u"colorName"_qs)->property("text").toString(), u"Custom"_qs);
    }

    void closingThePageClosesTheColourPanel()
    {
        Brannox::StopwatchWidget widget(false);
        Page page(defaultSections(), widget, true, false);
        QVERIFY(page.isReady());
        // The custom swatch opens the shared fake panel, and a colour set there becomes the
        // widget's custom colour.
        QVERIFY(page.click(u"customSwatch"_qs));
        QVERIFY(m_colorPanel.shown);
        m_colorPanel.userSets(QColor(0, 128, 255));
        QVERIFY(widget.window().isCustomColor());
        page.destroy();
        // Destroying the page item alone, with the window still up, must close the panel.
        QVERIFY(!m_colorPanel.shown);
    }

    // The calendar and list choices: a click anywhere on the row opens them (the title, not
    // only the chevron), the list shows at its full height, and a click on an entry is stored.
    void calendarAndListChoicesOpenFromTheRowAndChoose_data()
    {
        QTest::addColumn<bool>("reminders");
        QTest::newRow("calendar") << false;
        QTest::newRow("reminders") << true;
    }
    // One test body serves both managers. The fake store offers the same two lists as calendars
    // and as reminder lists, and access is marked as granted, so the manager loads them.
    void calendarAndListChoicesOpenFromTheRowAndChoose()
    {
        QFETCH(bool, reminders);
        using Brannox::EventManager;
        auto store = std::make_shared<Test::FakeEventStore>();
        const QList<Brannox::EMCalendar> lists{Test::testCalendar(u"A"_qs, u"Work"_qs),
                                               Test::testCalendar(u"B"_qs, u"Home"_qs)};
        store->eventCalendars = lists;
        store->reminderLists = lists;
        // Installs the fake store for this test's scope.
        const Test::InstalledEventStore installed(store);
        EventManager& manager =
            reminders ? EventManager::sharedReminders() : EventManager::sharedEvents();
        const QString accessKey = QString(reminders ? EventManager::remindersAccessKey
                                                    : EventManager::calendarsAccessKey);
        // Writes the access state to user defaults so that the following reload treats access as
        // granted.
        Brannox::UserDefault<int>(accessKey, 0).setValue(EventManager::authorized);
        // Locals are destroyed in reverse order, so this guard runs before `installed` goes away:
        // the key is removed and the manager reloaded while the fake store is still in place, even
        // when a check fails early.
        const auto restore = qScopeGuard([&] {
            Brannox::UserDefaults::standard().removeObject(accessKey);
            QVERIFY(Tirvelle::Test::reloadCalendars(manager));
        });
        // The reload happens after access is granted, so the manager holds both lists before the
        // page is built.
        QVERIFY(Tirvelle::Test::reloadCalendars(manager));
        std::unique_ptr<Brannox::BaseWidget> widget;
        if (reminders)
            widget = std::make_unique<Brannox::RemindersWidget>(true);
        else
            widget = std::make_unique<Brannox::CalendarWidget>(true);
        Test::OptionsPageHarness harness;
        // This overload builds the widget's own options page rather than the default sections.
        const auto shown = harness.show(*widget);
        QVERIFY(shown);
        QQuickWindow& window = shown->window;

        // The title's end of the row, far from the trailing control.
        QQuickItem* row = shown->find(reminders ? u"listRow"_qs : u"calendarsRow"_qs);
        QVERIFY(row);
        // Clicks 40 units in from the row's leading edge, near the title and away from the
        // trailing control, to prove that the whole row opens the choices.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          row->mapToScene(QPointF(40, row->height() / 2)).toPoint());
        QTRY_VERIFY(shown->find(reminders ? u"listChoices"_qs : u"calendarList"_qs));
        QQuickItem* list = shown->find(reminders ? u"listChoices"_qs : u"calendarList"_qs);
        // The details page has finished sliding in once its x reaches 0.
        QTRY_COMPARE(findItem(shown->page.get(), u"detailsPage"_qs)->x(), 0.0);
        // With two entries, the list must be at least 80 units tall; on failure its height is
        // printed.
        QVERIFY2(list->height() >= 2 * 40, qPrintable(QString::number(list->height())));

        QQuickItem* second = shown->find(reminders ? u"list-1"_qs : u"calendar-1"_qs);
        QVERIFY(second);
        const QPointF centre =
            second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
        // The entry's centre must lie inside the list, so the click lands on a part of the list
        // that is actually shown.
        QVERIFY(list->contains(list->mapFromScene(centre)));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        // A reminders widget stores the one chosen list. A calendar widget starts with every
        // calendar showing, so clicking B switches it off and leaves ["A"] stored.
        if (reminders) {
            QTRY_COMPARE(widget->components().value(u"calendarIdentifier"_qs).toString(), u"B"_qs);
        } else {
            // Switched off while all showed: the others are stored.
            QTRY_COMPARE(widget->components().value(u"displayingCalendars"_qs).toStringList(),
                         QStringList{u"A"_qs});
        }
    }

    // The details component must only exist while it is shown, and the root's implicit height
    // follows whichever page is showing: 80 for the main content, more than 200 with the details.
    void stackNavigationMakesTheDetailsOnlyWhileShown()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Tirvelle
            StackNavigationView {
                width: 300
                detailsTitle: "Sound"
                mainView: Component { Item { objectName: "mainContent"; implicitHeight: 80 } }
                detailsView: Component { Item { objectName: "detailsContent"; implicitHeight: 200 } }
            })",
                          QUrl(QStringLiteral("qrc:/test/Stack.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(300, 400);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Before showDetails is set, the details component has not been made.
        QVERIFY(!findItem(root.get(), u"detailsContent"_qs));
        QCOMPARE(root->implicitHeight(), 80.0);

        root->setProperty("showDetails", true);
        // Setting showDetails makes the details content at once, while hiding the main page waits
        // for the transition, hence the retry.
        QVERIFY(findItem(root.get(), u"detailsContent"_qs));
        QTRY_VERIFY(!findItem(root.get(), u"mainPage"_qs)->isVisible());
        QCOMPARE(findItem(root.get(), u"detailsPage"_qs)->x(), 0.0);
        QCOMPARE(findItem(root.get(), u"detailsTitle"_qs)->property("text").toString(),
                 u"Sound"_qs);
        QVERIFY(root->implicitHeight() > 200);

        QQuickItem* back = findItem(root.get(), u"backButton"_qs);
        QVERIFY(back);
        QTest::mouseClick(
            &window, Qt::LeftButton, {},
            back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        // The back button clears showDetails as the click is handled. The details content is
        // removed only after it has slid out.
        QCOMPARE(root->property("showDetails").toBool(), false);
        // Dropped once it has slid out; the main page is back in place.
        QTRY_VERIFY(!findItem(root.get(), u"detailsContent"_qs));
        QVERIFY(findItem(root.get(), u"mainPage"_qs)->isVisible());
        QCOMPARE(findItem(root.get(), u"mainPage"_qs)->x(), 0.0);
        QCOMPARE(root->implicitHeight(), 80.0);
    }

    void theFileRowsBrowseOpensItsChoices()
    {
        // The folder is declared before the widget, so it is removed only after the widget that
        // points at it is gone.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Brannox::StopwatchWidget widget(false);
        // A local folder source is set before the page is made, so the background row offers the
        // browse button.
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.setPhotoSource(std::make_shared<Brannox::LocalURLSource>(
                Brannox::FilesSource::fromPath(folder.path())));
        });
        Page page(defaultSections(), widget, true, true);
        QVERIFY(page.isReady());
        QVERIFY(page.click(u"browseButton"_qs));
        // The button reports its popover as presented a little after the click, hence the retry.
        QTRY_VERIFY(page.find(u"browseButton"_qs)->property("isPopoverPresented").toBool());
    }

private:
    // The host that initTestCase makes shared. Its shown flag and userSets let tests observe and
    // drive the colour panel.
    Test::FakeColorPanelHost m_colorPanel;
};

TIRVELLE_TEST_MAIN(TestOptionsPages)
#include "tst_OptionsPages.moc"
