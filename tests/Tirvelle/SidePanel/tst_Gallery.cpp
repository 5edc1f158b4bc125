#include "tests/Support/ManualClock.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/SidePanel/MenuUpdateCard.h"
#include "Tirvelle/SidePanel/TapDebounce.h"
#include "Tirvelle/SidePanel/WidgetsContainer.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetKind.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace Tirvelle;
using namespace Tirvelle::Test;
using namespace std::chrono_literals;

namespace {

/// The kinds of the previews; a stand-in by the label its cell gave it.
QStringList typesOf(const std::vector<std::unique_ptr<Brannox::BaseWidget>>& widgets)
{
    QStringList types;
    for (const auto& widget : widgets) {
        if (const auto* standIn = qobject_cast<const SampleWidget*>(widget.get())) {
            types.append(standIn->label());
            continue;
        }
        const auto kind = Brannox::WidgetRegistry::kindOf(*widget);
        types.append(kind ? kind->type : u"?"_qs);
    }
    return types;
}

Brannox::GalleryCell labelled(int place, const QString& label)
{
    return {.place = place, .setUp = [label](Brannox::BaseWidget& widget) {
                static_cast<SampleWidget&>(widget).setLabel(label);
            }};
}

/// Registers the sample class under another kind's type for the test's life; its previews are
/// labelled with the type unless the cells say otherwise.
struct StandIn
{
    explicit StandIn(const QString& type, QList<Brannox::GalleryCell> cells = {})
        : type(type)
    {
        auto kind = Brannox::WidgetKind::of<SampleWidget>(type, SampleWidget::view());
        kind.gallery = cells.isEmpty() ? QList{labelled(0, type)} : std::move(cells);
        Brannox::WidgetRegistry::add(kind);
    }
    ~StandIn() { Brannox::WidgetRegistry::remove(type); }
    QString type;
};

} // namespace

class GalleryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows' cells in their places: the gallery keeps no order of its own.
    void theCatalogueFollowsTheRowsPlaces()
    {
        QList<std::pair<int, QString>> cells;
        for (const Brannox::WidgetKind& kind : Brannox::WidgetRegistry::kinds()) {
            for (const Brannox::GalleryCell& cell : kind.gallery)
                cells.append({cell.place, kind.type});
        }
        std::ranges::stable_sort(cells, {}, &std::pair<int, QString>::first);
        QStringList expected;
        for (const auto& cell : cells)
            expected.append(cell.second);
        const QStringList built = typesOf(WidgetsContainer::galleryWidgets(false));
        QCOMPARE(built, expected);
        // The countdown's two modes.
        QCOMPARE(built.count(u"countdown"_qs), 2);

        // A kind that lands later takes its place; one with two cells gives two previews, each
        // set up by its cell.
        // A type no row has, so no real row is displaced.
        const StandIn later(u"later"_qs,
                            {labelled(21, u"later second"_qs), labelled(20, u"later first"_qs)});
        const auto widgets = WidgetsContainer::galleryWidgets(false);
        QStringList withStandIn = typesOf(widgets);
        const qsizetype first = withStandIn.indexOf(u"later first"_qs);
        QCOMPARE(withStandIn.at(first + 1), u"later second"_qs);
        withStandIn.remove(first, 2);
        QCOMPARE(withStandIn, expected);
        // Behind every cell placed before it (and a row's cell of the same place, which came
        // first), ahead of every cell placed after it.
        for (qsizetype i = 0; i < cells.size(); ++i)
            QCOMPARE(typesOf(widgets).indexOf(u"later first"_qs) > i, cells[i].first <= 20);
        for (const auto& widget : widgets)
            QVERIFY(widget->isPreview());
    }

    void theChatPageOnlyOutsideASandbox()
    {
        Brannox::GalleryCell chatCell = labelled(100, u"chatGPT"_qs);
        chatCell.onlyOutsideSandbox = true;
        const StandIn chat(u"chatGPT"_qs, {chatCell});
        const StandIn browser(u"browser"_qs, {labelled(99, u"browser"_qs)});
        QCOMPARE(typesOf(WidgetsContainer::galleryWidgets(false)).last(), u"chatGPT"_qs);
        QCOMPARE(typesOf(WidgetsContainer::galleryWidgets(true)).last(), u"browser"_qs);
    }

    void theContainerForwardsEveryPreviewsChange()
    {
        WidgetsContainer container(WidgetsContainer::galleryWidgets(false));
        QSignalSpy changed(&container, &WidgetsContainer::changed);
        Brannox::BaseWidget* stopwatch = container.widgets().at(2);
        stopwatch->editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(Brannox::WidgetSizeType::small);
        });
        QCOMPARE(changed.count(), 1);
        container.observeWidgets();
        stopwatch->editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(Brannox::WidgetSizeType::large);
        });
        QCOMPARE(changed.count(), 2);
    }

    void tapsCloserThanHalfASecondCountOnce_data()
    {
        QTest::addColumn<QList<int>>("tapsMs");
        QTest::addColumn<QList<bool>>("accepted");
        QTest::newRow("double click") << QList<int>{0, 200} << QList<bool>{true, false};
        QTest::newRow("0.6 s apart") << QList<int>{0, 600} << QList<bool>{true, true};
        // The dropped tap does not move the mark: the third is 0.6 s after the first.
        QTest::newRow("three 0.3 s apart")
            << QList<int>{0, 300, 600} << QList<bool>{true, false, true};
        QTest::newRow("exactly 0.5 s") << QList<int>{0, 500} << QList<bool>{true, true};
    }
    void tapsCloserThanHalfASecondCountOnce()
    {
        QFETCH(QList<int>, tapsMs);
        QFETCH(QList<bool>, accepted);
        ManualClock clock;
        SharedClockScope scope(clock);
        TapDebounce debounce;
        int at = 0;
        for (qsizetype i = 0; i < tapsMs.size(); ++i) {
            clock.advance(std::chrono::milliseconds(tapsMs[i] - at));
            at = tapsMs[i];
            QCOMPARE(debounce.accept(), accepted[i]);
        }
    }

    // A second click that waited while the first one's widget was made (the web engine's start
    // holds the event loop for longer than the interval) is the same double click.
    void theIntervalCountsFromTheEndOfTheWork()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        TapDebounce debounce;
        QVERIFY(debounce.accept());
        clock.advance(900ms);
        debounce.handled();
        clock.advance(10ms);
        QVERIFY(!debounce.accept());
        clock.advance(500ms);
        QVERIFY(debounce.accept());
    }

    void aWallClockSetBackDoesNotHoldTapsBack()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        TapDebounce debounce;
        QVERIFY(debounce.accept());
        clock.setNow(clock.now().addSecs(-3600));
        clock.advance(600ms);
        QVERIFY(debounce.accept());
    }

    void theUpdateCardShowsWhileAVersionIsKnownAndNotSkipped()
    {
        Brannox::UserDefaults store;
        MenuUpdateCard card(store);
        QSignalSpy shown(&card, &MenuUpdateCard::isShownChanged);
        QVERIFY(!card.isShown());
        card.setAvailableVersion(u"2.1"_qs);
        QVERIFY(card.isShown());
        card.skip();
        QVERIFY(!card.isShown());
        QCOMPARE(store.object(u"update-card-2.1"_qs), QVariant(true));
        QCOMPARE(shown.count(), 2);
        // For the rest of the run, whatever version comes.
        card.setAvailableVersion(u"2.2"_qs);
        QVERIFY(!card.isShown());
    }

    void theSkipFlagIsReadPerVersionAtTheFirstShowing_data()
    {
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QVariant>("storedValue");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing stored") << QString() << QVariant() << true;
        QTest::newRow("this version skipped") << u"update-card-2.1"_qs << QVariant(true) << false;
        QTest::newRow("an older version skipped")
            << u"update-card-2.0"_qs << QVariant(true) << true;
        QTest::newRow("stored false") << u"update-card-2.1"_qs << QVariant(false) << true;
        QTest::newRow("not a Bool") << u"update-card-2.1"_qs << QVariant(u"yes"_qs) << true;
    }
    void theSkipFlagIsReadPerVersionAtTheFirstShowing()
    {
        QFETCH(QString, storedKey);
        QFETCH(QVariant, storedValue);
        QFETCH(bool, shown);
        Brannox::UserDefaults store;
        if (!storedKey.isEmpty())
            store.setObject(storedKey, storedValue);
        MenuUpdateCard card(store);
        card.setAvailableVersion(u"2.1"_qs);
        card.loadSkipFlag();
        QCOMPARE(card.isShown(), shown);
    }

    void aVersionPublishedAfterTheFirstShowingMeetsTheFlagAsItIs()
    {
        Brannox::UserDefaults store;
        store.setObject(u"update-card-2.1"_qs, true);
        MenuUpdateCard card(store);
        card.loadSkipFlag();
        card.setAvailableVersion(u"2.1"_qs);
        QVERIFY(card.isShown());
        // A later start: the stored flag of the version known then decides.
        MenuUpdateCard next(store);
        next.setAvailableVersion(u"2.1"_qs);
        next.loadSkipFlag();
        QVERIFY(!next.isShown());
    }
};

TIRVELLE_TEST_MAIN(GalleryTest)
#include "tst_Gallery.moc"
