/*
 * Drives the countdown widget's options page and the place search page in real QQuick windows,
 * through a shared harness and its QML engine. Harness-made pages are parented into a window's
 * content item. Tests that need key or mouse input first wait until the window is exposed, then
 * type into named fields or click rows found by object name. Results are read back both from the
 * widget model and from item properties such as a field's text, its colour or the picker's
 * rejected field.
 */
#include "Brannox/Time/CountdownWidget.h"
#include "Brannox/Weather/Location.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using Brannox::CountdownWidget;
using Tirvelle::Test::findItem;
using Tirvelle::Test::findItems;

// The countdown's options page as the popover makes it, and the place search page with the
// offline geocoder, both in real windows.
class CountdownOptionsAndPlacesTest : public QObject
{
    Q_OBJECT

private:
    // One harness for the whole class; each test makes its own page from it and owns that page
    // through the returned pointer.
    Tirvelle::Test::OptionsPageHarness m_harness;

    // The page in a shown window of a popover's size, for keys and clicks.
    static bool showIn(QQuickWindow& window, QQuickItem* page)
    {
        // Keys only reach items of an exposed window, so tests that type check this result before
        // sending any.
        page->setParentItem(window.contentItem());
        window.resize(340, 500);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

private Q_SLOTS:
    void rowsFollowTheMode_data()
    {
        QTest::addColumn<bool>("isCountdown");
        QTest::addColumn<QString>("dateTitle");
        QTest::newRow("countdown") << true << "End date";
        QTest::newRow("count-up") << false << "Start date";
    }

    void rowsFollowTheMode()
    {
        QFETCH(bool, isCountdown);
        // The second argument picks countdown or count-up; the date row's title and the two
        // switches' rows follow it.
        CountdownWidget widget(false, isCountdown);
        QQuickWindow window;
        const auto page = m_harness.makePage(widget);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        QQuickItem* dateRow = findItem(page.get(), QStringLiteral("dateRow"));
        QVERIFY(dateRow);
        QTEST(dateRow->property("title").toString(), "dateTitle");
        QQuickItem* notification = findItem(page.get(), QStringLiteral("notificationSwitch"));
        QQuickItem* confetti = findItem(page.get(), QStringLiteral("confettiSwitch"));
        QVERIFY(notification && confetti);
        // The switches sit inside rows, so visibility is read from the row that holds each one.
        QCOMPARE(notification->parentItem()->isVisible(), isCountdown);
        QCOMPARE(confetti->parentItem()->isVisible(), isCountdown);
    }

    // No date: the picker shows now and stores nothing; a step stores the moment shown.
    void pickerShowsNowAndStoresOnlyWhenChanged()
    {
        // The widget starts without a date, so the picker falls back to showing the present
        // moment.
        CountdownWidget widget(false, true);
        QQuickWindow window;
        const auto page = m_harness.makePage(widget);
        QVERIFY(page);
        QVERIFY(showIn(window, page.get()));

        QQuickItem* year = findItem(page.get(), QStringLiteral("yearField"));
        QVERIFY(year);
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(year->property("text").toString(), QString::number(now.date().year()));
        // Showing now must not store it: the widget gains a date only when the user changes a
        // field.
        QVERIFY(!widget.hasDate());

        year->forceActiveFocus();
        // Up on the focused year field moves one year, and that first step stores the whole shown
        // moment.
        QTest::keyClick(&window, Qt::Key_Up);
        QVERIFY(widget.hasDate());
        QCOMPARE(widget.date()->toLocalTime().date().year(), now.date().year() + 1);
        QCOMPARE(year->property("text").toString(), QString::number(now.date().year() + 1));
        // A past moment is kept as it is.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&window, Qt::Key_Down);
        // Three Down steps from now + 1 land on now − 2, a past year, which is stored rather than
        // refused.
        QCOMPARE(widget.date()->toLocalTime().date().year(), now.date().year() - 2);
    }

    // Typed fields never wrap into another date: a day beyond the month, month 13 or a day
    // typed before its month are refused in red (nothing stored) until the whole date is
    // valid; a two-digit year is that year.
    void typedFieldsAreTakenOrRefused_data()
    {
        QTest::addColumn<QDateTime>("stored");   // local
        QTest::addColumn<QStringList>("typing"); // "field:text", Return after a short text
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QDateTime>("expected"); // local
        const auto at = [](int y, int mo, int d) {
            return QDateTime(QDate(y, mo, d), QTime(10, 15), Qt::LocalTime);
        };
        // April has 30 days, so day 31 is refused and the stored 10 April stays as it was.
        QTest::newRow("31 in a 30-day month")
            << at(2027, 4, 10) << QStringList{"day:31"} << "day" << at(2027, 4, 10);
        QTest::newRow("month 13") << at(2027, 4, 10) << QStringList{"month:13"} << "month"
                                  << at(2027, 4, 10);
        // Starting in February, day 30 is at first invalid; typing month 04 makes 30 April valid,
        // so both fields are taken and nothing stays rejected.
        QTest::newRow("day before month")
            << at(2027, 2, 10) << QStringList{"day:30", "month:04"} << "" << at(2027, 4, 30);
        // Year 01 is kept as year 1, not expanded into a century.
        QTest::newRow("year 01") << at(2027, 4, 10) << QStringList{"year:01"} << "" << at(1, 4, 10);
        QTest::newRow("hour 24") << at(2027, 4, 10) << QStringList{"hour:24"} << "hour"
                                 << at(2027, 4, 10);
    }
    void typedFieldsAreTakenOrRefused()
    {
        QFETCH(QDateTime, stored);
        QFETCH(QStringList, typing);
        CountdownWidget widget(false, false);
        // The widget stores UTC while the data rows are local, so the stored time converts here
        // and the expected time converts back when compared.
        widget.setDate(stored.toUTC());
        QQuickWindow window;
        const auto page = m_harness.makePage(widget);
        QVERIFY(page);
        QVERIFY(showIn(window, page.get()));
        QQuickItem* picker = findItem(page.get(), QStringLiteral("datePicker"));
        QVERIFY(picker);

        for (const QString& each : std::as_const(typing)) {
            const QString name = each.section(u':', 0, 0);
            const QString text = each.section(u':', 1);
            QQuickItem* field = findItem(page.get(), name + QStringLiteral("Field"));
            QVERIFY(field);
            field->forceActiveFocus();
            // Ctrl+A selects the field's current text so the typed digits replace it.
            QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
            for (const QChar digit : text)
                QTest::keyClick(&window, digit.toLatin1());
            // A text that fills the field is taken without a key press, while a shorter one needs
            // Return to commit.
            if (text.size() < field->property("maximumLength").toInt())
                QTest::keyClick(&window, Qt::Key_Return);
        }
        QTEST(picker->property("rejected").toString(), "rejected");
        QTEST(widget.date()->toLocalTime(), "expected");
        const QString rejected = picker->property("rejected").toString();
        if (!rejected.isEmpty()) {
            QQuickItem* field = findItem(page.get(), rejected + QStringLiteral("Field"));
            // The rejected field's text is drawn in this red; other fields keep their normal
            // colour.
            QCOMPARE(field->property("color").value<QColor>(), QColor(QStringLiteral("#FF3B30")));
        }
    }

    // A field that has the focus already is full with nothing selected after a step: digits
    // typed then start a new value instead of being dropped.
    void digitsTypedAfterAStepStartANewValue()
    {
        CountdownWidget widget(false, false);
        widget.setDate(QDateTime(QDate(2027, 4, 10), QTime(10, 15), Qt::LocalTime).toUTC());
        QQuickWindow window;
        const auto page = m_harness.makePage(widget);
        QVERIFY(page);
        QVERIFY(showIn(window, page.get()));
        QQuickItem* day = findItem(page.get(), QStringLiteral("dayField"));
        QVERIFY(day);
        day->forceActiveFocus();
        // Up moves the day from 10 to 11 and leaves the field full with nothing selected.
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(widget.date()->toLocalTime().date().day(), 11);
        QTest::keyClick(&window, '2');
        QTest::keyClick(&window, '5');
        // The two typed digits replace 11 rather than being dropped because the field is full: 25
        // is stored.
        QCOMPARE(widget.date()->toLocalTime().date(), QDate(2027, 4, 25));
        // Again, into the value just taken.
        QTest::keyClick(&window, '0');
        QTest::keyClick(&window, '3');
        // Once 25 is taken, "0" and "3" start another value, so 03 gives day 3.
        QCOMPARE(widget.date()->toLocalTime().date(), QDate(2027, 4, 3));
    }

    void placeSearchFindsAndHandsOnAPlace()
    {
        // The search page loads straight from its QML resource through the harness engine rather
        // than through the options page.
        QQmlComponent component(
            &m_harness.engine(),
            QUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Options/LocationSearchView.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY(page);
        QQuickWindow window;
        window.resize(300, 360);
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(300, 360));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QQuickItem* field = findItem(page.get(), QStringLiteral("searchField"));
        QVERIFY(field);
        // Setting the query property stands in for typing; results arrive asynchronously, so the
        // test waits until at least two rows exist.
        field->setProperty("query", QStringLiteral("Las Veg"));
        QTRY_VERIFY(findItems(page.get(), QStringLiteral("locationName")).size() >= 2);
        const auto names = findItems(page.get(), QStringLiteral("locationName"));
        QCOMPARE(names.first()->property("text").toString(),
                 "Las Vegas, Nevada, United States of America");
        QVERIFY(!findItem(page.get(), QStringLiteral("loadingIndicator"))->isVisible());

        // Set PLACE_SEARCH_SCREENSHOT to a file path to save an image of the results; when it is
        // unset nothing is saved.
        const QString shot = qEnvironmentVariable("PLACE_SEARCH_SCREENSHOT");
        if (!shot.isEmpty())
            QVERIFY(window.grabWindow().save(shot));

        QSignalSpy selected(page.get(), SIGNAL(selectLocation(QVariant)));
        const auto rows = findItems(page.get(), QStringLiteral("locationRow"));
        // The click goes to the first row's centre, mapped into scene coordinates because QTest
        // clicks are given in window coordinates.
        const QPointF centre = rows.first()->mapToScene(
            QPointF(rows.first()->width() / 2, rows.first()->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(selected.size(), 1);
        // The page hands on the place as a map of components, which Location rebuilds; the zone
        // comes with it.
        const Brannox::Location place =
            Brannox::Location::fromComponents(selected.first().first().toMap());
        QCOMPARE(place.shortName, "Las Vegas");
        QCOMPARE(place.countryCode, "US");
        QCOMPARE(place.timezone, "America/Los_Angeles");

        // Two characters empty the list.
        field->setProperty("query", QStringLiteral("La"));
        QTRY_VERIFY(findItems(page.get(), QStringLiteral("locationName")).isEmpty());
    }
};

TIRVELLE_TEST_MAIN(CountdownOptionsAndPlacesTest)
#include "tst_CountdownOptionsAndPlaces.moc"
