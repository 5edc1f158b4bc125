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

    struct Shown
    {
        QQuickWindow window;
        std::unique_ptr<QQuickItem> page;

        QQuickItem* find(const char* name) const
        {
            return findItem(page.get(), QLatin1String(name));
        }
        void click(const char* name)
        {
            QQuickItem* item = find(name);
            QVERIFY2(item, name);
            const QPoint centre =
                item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
        }
    };

    std::unique_ptr<Shown> show(ClockWidget& clock)
    {
        auto shown = std::make_unique<Shown>();
        shown->page = m_harness.makePage(clock);
        if (!shown->page)
            return nullptr;
        shown->window.resize(400, 900);
        shown->page->setParentItem(shown->window.contentItem());
        shown->page->setWidth(324);
        shown->window.show();
        if (!QTest::qWaitForWindowExposed(&shown->window))
            return nullptr;
        return shown;
    }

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
        ClockWidget clock(Brannox::Components{{"show24Time", false}});
        const auto shown = show(clock);
        QVERIFY(shown);
        // No place: an empty name before the chevron.
        QCOMPARE(shown->find("locationName")->property("text").toString(), QString());

        shown->click("showDateSwitch");
        QTRY_COMPARE(clock.showDate(), false);
        shown->click("showLocationSwitch");
        QTRY_COMPARE(clock.showLocation(), false);
        shown->click("showWeatherSwitch");
        QTRY_COMPARE(clock.showWeather(), true);
        shown->click("segment-24h");
        QTRY_COMPARE(clock.show24Time(), true);
        shown->click("segment-12h");
        QTRY_COMPARE(clock.show24Time(), false);
        clock.setShowWeather(false);
    }

    // The place row opens the search; a chosen place is stored, even without a time zone, and
    // the main page comes back.
    void aChosenPlaceIsStored()
    {
        ClockWidget clock(false);
        const auto shown = show(clock);
        QVERIFY(shown);
        shown->click("locationName");
        QTRY_VERIFY(shown->page->property("showDetails").toBool());

        QQuickItem* search = nullptr;
        QTRY_VERIFY((search = shown->find("locationSearch")));
        Location place = Location::milano();
        place.timezone.clear();
        QMetaObject::invokeMethod(search, "selectLocation",
                                  Q_ARG(QVariant, QVariant(place.components())));
        QCOMPARE(clock.location(), std::optional(place));
        QVERIFY(!shown->page->property("showDetails").toBool());
        QTRY_COMPARE(shown->find("locationName")->property("text").toString(),
                     QStringLiteral("Milano"));
    }
};

TIRVELLE_TEST_MAIN(TestClockWidgetOptionsView)
#include "tst_ClockWidgetOptionsView.moc"
