/*
 * Tests the clock widget's options page. optionsPage gives the options table entry (view file,
 * colour and background rows), and the harness shows the page and drives it by clicking items
 * found by object name. The tests check that switches and the 12h/24h segments write the widget,
 * and that choosing a place from the search is stored and closes the details page.
 */
#include "Brannox/Time/ClockWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>

using Brannox::ClockWidget;
using Brannox::Location;
using Tirvelle::Test::findItem;

// The clock's page as the popover makes it: from the options table, in a window, used by
// clicks.
class TestClockWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;

private Q_SLOTS:
    void theClockHasItsPageWithColourAndBackgroundRows()
    {
        ClockWidget clock(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(clock);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), QStringLiteral("ClockWidgetOptionsView.qml"));
        QVERIFY(page->useColor);
        QVERIFY(page->useBackground);
    }

    void switchesAndTheTimePickerWriteTheModel()
    {
        // 24-hour display starts off, so the "segment-24h" click has something to change.
        ClockWidget clock(Brannox::Components{{"show24Time", false}});
        const auto shown = m_harness.show(clock);
        QVERIFY(shown);
        // No place: an empty name before the chevron.
        QCOMPARE(shown->find("locationName")->property("text").toString(), QString());

        // Each switch click flips its value: the date and location start on and the weather starts
        // off.
        QVERIFY(shown->click("showDateSwitch"));
        QTRY_COMPARE(clock.showDate(), false);
        QVERIFY(shown->click("showLocationSwitch"));
        QTRY_COMPARE(clock.showLocation(), false);
        QVERIFY(shown->click("showWeatherSwitch"));
        QTRY_COMPARE(clock.showWeather(), true);
        QVERIFY(shown->click("segment-24h"));
        QTRY_COMPARE(clock.show24Time(), true);
        QVERIFY(shown->click("segment-12h"));
        QTRY_COMPARE(clock.show24Time(), false);
        clock.setShowWeather(false);
    }

    // The place row opens the search; a chosen place is stored, even without a time zone, and
    // the main page comes back.
    void aChosenPlaceIsStored()
    {
        ClockWidget clock(false);
        const auto shown = m_harness.show(clock);
        QVERIFY(shown);
        QVERIFY(shown->click("locationName"));
        QTRY_VERIFY(shown->page->property("showDetails").toBool());

        QQuickItem* search = nullptr;
        // The search item exists only after the details page opens, so the lookup is retried until
        // it appears.
        QTRY_VERIFY((search = shown->find("locationSearch")));
        Location place = Location::milano();
        // A place with no time zone must still be stored.
        place.timezone.clear();
        QMetaObject::invokeMethod(search, "selectLocation",
                                  Q_ARG(QVariant, QVariant(place.components())));
        // The stored place equals the chosen one, empty time zone included, and the details page
        // closes.
        QCOMPARE(clock.location(), std::optional(place));
        QVERIFY(!shown->page->property("showDetails").toBool());
        QTRY_COMPARE(shown->find("locationName")->property("text").toString(),
                     QStringLiteral("Milano"));
    }
};

TIRVELLE_TEST_MAIN(TestClockWidgetOptionsView)
#include "tst_ClockWidgetOptionsView.moc"
