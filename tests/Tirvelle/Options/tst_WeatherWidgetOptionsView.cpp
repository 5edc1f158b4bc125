/*
 * Tests the weather widget's options page: the page factory picks its view with both colour and
 * background rows, and the unit and clock segments and the icon switch write the widget when
 * clicked. The place row opens a search subpage, and picking a place there stores it, names it on
 * the row and returns to the main page. Everything is driven through the harness's find and click.
 * QTRY_ checks are used where the model is updated only after the event loop has run.
 */
#include "Brannox/Weather/WeatherWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

using Brannox::Location;
using Brannox::TemperatureType;
using Brannox::WeatherWidget;

// The weather widget's page as the popover makes it, used by clicks.
class TestWeatherWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;

private Q_SLOTS:
    void theWidgetHasItsPageWithColourAndBackgroundRows()
    {
        WeatherWidget widget(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(widget);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), QStringLiteral("WeatherWidgetOptionsView.qml"));
        QVERIFY(page->useColor);
        QVERIFY(page->useBackground);
    }

    void pickersAndTheSwitchWriteTheModel()
    {
        // Starting with the 24-hour clock off makes the first click on "segment-24h" a real
        // change.
        WeatherWidget widget(Brannox::Components{{"show24Time", false}});
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        // No place: an empty name before the chevron.
        QCOMPARE(shown->find("locationName")->property("text").toString(), QString());

        // The unit's segments in case order, labelled by the raw values.
        const QQuickItem* celsius = shown->find(QStringLiteral("segment-\u00BAC"));
        const QQuickItem* fahrenheit = shown->find(QStringLiteral("segment-\u00BAF"));
        QVERIFY(celsius && fahrenheit);
        // Comparing scene x positions checks that Celsius is placed left of Fahrenheit.
        QVERIFY(celsius->mapToScene({}).x() < fahrenheit->mapToScene({}).x());
        QVERIFY(shown->click(QStringLiteral("segment-\u00BAC")));
        QTRY_COMPARE(widget.temperatureType(), TemperatureType::celsius);
        QVERIFY(shown->click(QStringLiteral("segment-\u00BAF")));
        QTRY_COMPARE(widget.temperatureType(), TemperatureType::fahrenheit);
        // The unit is stored under "temperatureType" as its raw text, the same text that labels
        // the segment.
        QCOMPARE(widget.components().value("temperatureType"), QVariant(QStringLiteral("\u00BAF")));

        QVERIFY(shown->click("segment-24h"));
        QTRY_COMPARE(widget.show24Time(), true);
        QVERIFY(shown->click("segment-12h"));
        QTRY_COMPARE(widget.show24Time(), false);
        // The two clicks turn the animation off and then back on, so the widget's starting state
        // is on.
        QVERIFY(shown->click("animateIconsSwitch"));
        QTRY_COMPARE(widget.animateIcons(), false);
        QVERIFY(shown->click("animateIconsSwitch"));
        QTRY_COMPARE(widget.animateIcons(), true);
    }

    // The place row opens the search; a chosen place is stored and named, and the main page
    // comes back.
    void aChosenPlaceIsStored()
    {
        WeatherWidget widget(false);
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        QVERIFY(shown->click("locationName"));
        QTRY_VERIFY(shown->page->property("showDetails").toBool());

        QQuickItem* search = nullptr;
        // The assignment inside the condition is repeated until the search item exists, because
        // the subpage is built only after the row is clicked.
        QTRY_VERIFY((search = shown->find("locationSearch")));
        // Calls the search item's selectLocation function directly with a location's components
        // packed in a QVariant, as a pick in the list would.
        QMetaObject::invokeMethod(search, "selectLocation",
                                  Q_ARG(QVariant, QVariant(Location::milano().components())));
        // Checked right away, not with retries, so the location is stored while the call runs; the
        // subpage closes in the same step.
        QCOMPARE(widget.location(), std::optional(Location::milano()));
        QVERIFY(!shown->page->property("showDetails").toBool());
        QTRY_COMPARE(shown->find("locationName")->property("text").toString(),
                     QStringLiteral("Milano"));
        widget.setDeleted(true);
    }
};

TIRVELLE_TEST_MAIN(TestWeatherWidgetOptionsView)
#include "tst_WeatherWidgetOptionsView.moc"
