/*
 * Tests CountdownWidget's model: decoding stored components, the form it writes back, gallery
 * samples and previews, and a countdown ticking to its end and notifying. A ManualClock, installed
 * through SharedClockScope, drives all time, so advance() fires the widget's timers at exact
 * moments. A FakeNotificationCenter set on WidgetsContext records every request it is given in
 * added. init and cleanup set up and remove both around each test, so each test starts from the
 * same instant with no requests recorded.
 */
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Media/DataSource.h"
#include "Brannox/Resources/ImageResource.h"
#include "Brannox/Time/CountdownWidget.h"

#include <QSignalSpy>

using namespace Brannox;
using namespace std::chrono_literals;
using Tirvelle::Test::FakeNotificationCenter;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;

namespace {

// Text that is not a JSON object gives an empty object, so decoding then sees no stored values.
Components json(const QString& text)
{
    return componentsFromJson(QJsonDocument::fromJson(text.toUtf8()).object());
}

// Returns the four displayed numbers in gauge order: days, hours, minutes, seconds.
QStringList texts(const CountdownWidget& widget)
{
    return {widget.daysText(), widget.hoursText(), widget.minutesText(), widget.secondsText()};
}

} // namespace

class CountdownWidgetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<SharedClockScope> m_clockScope;
    FakeNotificationCenter m_center;

    // The old scope is released before its clock is replaced, so a scope never outlives the clock
    // it refers to. The new scope then installs the new clock.
    void startClock(const QDateTime& at)
    {
        m_clockScope.reset();
        m_clock = std::make_unique<ManualClock>(at);
        m_clockScope = std::make_unique<SharedClockScope>(*m_clock);
    }

private Q_SLOTS:
    // Every test starts at the same UTC morning with no recorded requests.
    void init()
    {
        startClock(QDateTime(QDate(2026, 6, 1), QTime(9, 0), QTimeZone::utc()));
        m_center.added.clear();
        WidgetsContext::shared().setNotificationCenter(&m_center);
    }
    // The center is detached before the test's objects go. The scope is reset before the clock for
    // the same lifetime reason as in startClock.
    void cleanup()
    {
        WidgetsContext::shared().setNotificationCenter(nullptr);
        m_clockScope.reset();
        m_clock.reset();
    }

    void decoding_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("isCountdown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("hasDate");
        // With the mode off and no label stored, the label falls back to the count-up default.
        QTest::newRow("only isCountdown false")
            << R"({"isCountdown": false})" << false << "Countup" << false;
        QTest::newRow("empty") << "{}" << true << "Countdown" << false;
        // Values of the wrong JSON type are ignored. A date stored as text gives no date.
        QTest::newRow("date as text")
            << R"({"date": "1780000000"})" << true << "Countdown" << false;
        // An isCountdown stored as text keeps the default true, while the label beside it still
        // decodes.
        QTest::newRow("isCountdown as text")
            << R"({"isCountdown": "no", "label": "Trip"})" << true << "Trip" << false;
        // A date stored as a fractional number of seconds is accepted.
        QTest::newRow("date as number")
            << R"({"isCountdown": false, "date": 1780000000.5})" << false << "Countup" << true;
    }

    void decoding()
    {
        QFETCH(QString, stored);
        const CountdownWidget widget(json(stored));
        QTEST(widget.isCountdown(), "isCountdown");
        QTEST(widget.label(), "label");
        QTEST(widget.date().has_value(), "hasDate");
        // Decoding never invents a start date, and both switches default to on.
        QCOMPARE(widget.startDate(), std::nullopt);
        QVERIFY(widget.showsNotification());
        QVERIFY(widget.showsConfetti());
    }

    void storedFormRoundTrips()
    {
        // With the first flag false the widget carries no sample content. The second flag makes it
        // a countdown.
        CountdownWidget widget(false, true);
        Components components = widget.components();
        // Absent dates are left out of the stored form, not written as nulls.
        QVERIFY(!components.contains("date"));
        QVERIFY(!components.contains("startDate"));
        QCOMPARE(components.value("isCountdown"), QVariant(true));
        QCOMPARE(components.value("label"), QVariant("Countdown"));

        widget.setDate(QDateTime::fromMSecsSinceEpoch(1'790'000'000'250, QTimeZone::utc()));
        widget.setShowsConfetti(false);
        components = widget.components();
        // Dates are stored as seconds since the epoch in a double, so 250 ms survives as .25.
        QCOMPARE(components.value("date").toDouble(), 1'790'000'000.25);
        // Setting a future countdown date also set the start date to the clock's now.
        QCOMPARE(components.value("startDate").toDouble(),
                 double(m_clock->now().toMSecsSinceEpoch()) / 1000);
        // Decoding the written form gives back the same dates and the confetti switch.
        const CountdownWidget back(components);
        QCOMPARE(back.date(), widget.date());
        QCOMPARE(back.startDate(), widget.startDate());
        QCOMPARE(back.showsConfetti(), false);
    }

    void plainPreviewHasNoSample()
    {
        const auto kind = WidgetRegistry::kind(QStringLiteral("countdown"));
        QVERIFY(kind);
        const auto preview = kind->makePreview(true);
        // The static_cast relies on the countdown kind building CountdownWidget previews.
        const auto& widget = static_cast<const CountdownWidget&>(*preview);
        QVERIFY(widget.isCountdown());
        QCOMPARE(widget.label(), "Countdown");
        QCOMPARE(widget.date(), std::nullopt);
        QVERIFY(widget.isPreview());
    }

    // New Year's midnight of this year while it has not passed, else of the next.
    void countdownSampleTargetsNewYear_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("target");
        const QDateTime midnight(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("in June") << QDateTime(QDate(2026, 6, 1), QTime(9, 0), QTimeZone::utc())
                                 << midnight;
        // At midnight itself the target has not passed yet, so it is still that midnight. One
        // second later the target moves a year on.
        QTest::newRow("at the very first instant") << midnight << midnight;
        QTest::newRow("just after") << midnight.addSecs(1) << midnight.addYears(1);
    }

    void countdownSampleTargetsNewYear()
    {
        QFETCH(QDateTime, now);
        startClock(now);
        const CountdownWidget widget(true, true);
        QCOMPARE(widget.label(), "New Year!");
        QTEST(widget.date().value(), "target");
        // The sample's start date is the moment it was made.
        QCOMPARE(widget.startDate(), now);
    }

    // The count-up sample shows fixed elapsed readings and keeps ticking.
    void countUpSampleShowsItsElapsedTime()
    {
        const CountdownWidget widget(true, false);
        QCOMPARE(widget.label(), "Meditation days");
        QCOMPARE(texts(widget), (QStringList{"16", "8", "13", "22"}));
        QCOMPARE(widget.startDate(), m_clock->now());
        QVERIFY(widget.isTicking());
    }

    void galleryCellsAndRealCopies()
    {
        const auto kind = WidgetRegistry::kind(QStringLiteral("countdown"));
        // The kind offers two gallery cells, at places 9 and 10. Cell 0 sets up a countdown and
        // cell 1 a count-up.
        QCOMPARE(kind->gallery.size(), 2);
        QCOMPARE(kind->gallery.at(0).place, 9);
        QCOMPARE(kind->gallery.at(1).place, 10);
        for (int cell = 0; cell < 2; ++cell) {
            auto preview = kind->makePreview(true);
            kind->gallery.at(cell).setUp(*preview);
            preview->editWindow(
                [](WidgetWindow& window) { window.setSizeType(WidgetSizeType::large); });
            const bool isCountdown = cell == 0;
            QCOMPARE(static_cast<CountdownWidget&>(*preview).isCountdown(), isCountdown);
            // The preview stands on its mode's picture, carried as embedded data.
            const auto* picture =
                dynamic_cast<const DataSource*>(preview->window().photoSource().get());
            QVERIFY(picture);
            const QImage shown = QImage::fromData(picture->data());
            const QImage resource =
                ImageResource{isCountdown ? QStringLiteral("countdown") : QStringLiteral("countup")}
                    .image();
            QVERIFY(!resource.isNull());
            // Both images are converted to ARGB32 so that only their pixels are compared, not
            // their storage formats.
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                     resource.convertToFormat(QImage::Format_ARGB32));
            // The real copy keeps the mode and the window size but returns to the default label,
            // with no dates and no photo background.
            const auto copy = preview->realCopy();
            const auto& real = static_cast<const CountdownWidget&>(*copy);
            QCOMPARE(real.isCountdown(), isCountdown);
            QCOMPARE(real.window().sizeType(), WidgetSizeType::large);
            QCOMPARE(real.label(), CountdownWidget::defaultLabel(isCountdown));
            QCOMPARE(real.date(), std::nullopt);
            QCOMPARE(real.startDate(), std::nullopt);
            QVERIFY(!real.hasPhotoBackground());
        }
    }

    void countdownEndsOnceWithItsActions()
    {
        CountdownWidget widget(false, true);
        widget.setShowsConfetti(false);
        widget.setLabel(QStringLiteral("Launch"));
        widget.setDate(m_clock->now().addSecs(62));
        QVERIFY(widget.isTicking());
        // 62 s ahead reads 0 days, 0 hours, 1 minute, 2 seconds.
        QCOMPARE(texts(widget), (QStringList{"0", "0", "1", "2"}));
        QSignalSpy seconds(&widget, &CountdownWidget::secondsChanged);
        QSignalSpy days(&widget, &CountdownWidget::daysChanged);
        m_clock->advance(61s);
        // After 61 s one second remains, and nothing has been notified.
        QCOMPARE(texts(widget), (QStringList{"0", "0", "0", "1"}));
        QVERIFY(m_center.added.isEmpty());
        // Ticks fall a millisecond after the shown seconds turn.
        m_clock->advance(1001ms);
        QVERIFY(!widget.isTicking());
        QCOMPARE(texts(widget), (QStringList{"0", "0", "0", "0"}));
        // The request arrives through the event loop, so QTRY_COMPARE polls until it is there.
        QTRY_COMPARE(m_center.added.size(), 1);
        const NotificationRequest request = m_center.added.first();
        QCOMPARE(request.identifier, "org.tirvelle.Tirvelle-countdown");
        QCOMPARE(request.content.title, "Launch");
        QCOMPARE(request.content.body, "Your time is done");
        QCOMPARE(request.trigger.interval(), 1.0);
        // One wake a second, and the day gauge never moved.
        QCOMPARE(seconds.count(), 62);
        QCOMPARE(days.count(), 0);
        // Once ended, the widget leaves no timer behind. Another minute adds no second request.
        QCOMPARE(m_clock->pendingTimers(), 0u);
        m_clock->advance(60s);
        QCOMPARE(m_center.added.size(), 1);
    }

    void countdownWithBothSwitchesOffOnlyStops()
    {
        CountdownWidget widget(false, true);
        widget.setShowsConfetti(false);
        widget.setShowsNotification(false);
        widget.setDate(m_clock->now().addSecs(5));
        m_clock->advance(5001ms);
        QVERIFY(!widget.isTicking());
        // Processing events gives any queued notification a chance to arrive before checking that
        // none did.
        QCoreApplication::processEvents();
        QVERIFY(m_center.added.isEmpty());
    }

    // A date already 10 s past when the widget is made never starts a count. It ends with no
    // notification and shows zeros.
    void pastDateWhenMadeEndsSilently()
    {
        const double past = double(m_clock->now().toMSecsSinceEpoch()) / 1000 - 10;
        const CountdownWidget widget(
            Components{{"date", past}, {"startDate", past - 100}, {"showsConfetti", false}});
        QVERIFY(!widget.isTicking());
        m_clock->advance(5s);
        QCoreApplication::processEvents();
        QVERIFY(m_center.added.isEmpty());
        QCOMPARE(texts(widget), (QStringList{"0", "0", "0", "0"}));
    }

    void dateWithoutStartDateStillEnds()
    {
        const double soon = double(m_clock->now().toMSecsSinceEpoch()) / 1000 + 3;
        CountdownWidget widget(Components{{"date", soon}, {"showsConfetti", false}});
        QVERIFY(widget.isTicking());
        // Without a start date the gauges are empty and read zeros, yet the widget still ticks to
        // the date.
        QCOMPARE(texts(widget), (QStringList{"0", "0", "0", "0"}));
        m_clock->advance(3001ms);
        QVERIFY(!widget.isTicking());
        QTRY_COMPARE(m_center.added.size(), 1);
    }

    void dateChanges_data()
    {
        QTest::addColumn<bool>("isCountdown");
        QTest::addColumn<int>("offset");
        // setDate moves the start date to now and restarts the count. The only exception is a
        // countdown given a past date. A count-up moves its start either way.
        QTest::addColumn<bool>("movesStart");
        QTest::newRow("countdown to the future") << true << 3600 << true;
        QTest::newRow("countdown to the past") << true << -3600 << false;
        QTest::newRow("count-up to the past") << false << -3600 << true;
        QTest::newRow("count-up to the future") << false << 3600 << true;
    }

    void dateChanges()
    {
        QFETCH(bool, isCountdown);
        QFETCH(int, offset);
        QFETCH(bool, movesStart);
        CountdownWidget widget(false, isCountdown);
        const QDateTime earlier = m_clock->now();
        widget.setStartDate(earlier.addDays(-1));
        m_clock->advance(10s);
        widget.setDate(m_clock->now().addSecs(offset));
        // The start date was put a day before a moment 10 s earlier, so being equal to now shows
        // that setDate moved it.
        QCOMPARE(widget.startDate() == m_clock->now(), movesStart);
        QCOMPARE(widget.isTicking(), movesStart);
    }

    // Typing a date field by field passes through past moments; none of them is an end: the
    // count stops silently, and a future date set again counts to its end as before.
    void aDateSetInThePastEndsNothing()
    {
        CountdownWidget widget(false, true);
        widget.setShowsConfetti(false);
        widget.setDate(m_clock->now().addSecs(3600));
        QVERIFY(widget.isTicking());
        m_clock->advance(10s);
        // Moving a running countdown into the past stops it. Five more seconds still notify
        // nothing.
        widget.setDate(m_clock->now().addSecs(-3600));
        QVERIFY(!widget.isTicking());
        m_clock->advance(5s);
        QCoreApplication::processEvents();
        QVERIFY(m_center.added.isEmpty());

        // A future date set again counts to its end, and the notification follows.
        widget.setDate(m_clock->now().addSecs(2));
        QVERIFY(widget.isTicking());
        m_clock->advance(2001ms);
        QVERIFY(!widget.isTicking());
        QTRY_COMPARE(m_center.added.size(), 1);
    }

    void countUpWithoutDateDoesNotWake()
    {
        CountdownWidget widget(false, false);
        QVERIFY(!widget.isTicking());
        QCOMPARE(m_clock->pendingTimers(), 0u);
        QCOMPARE(texts(widget), (QStringList{"0", "0", "0", "0"}));
        // With no date, dateText is empty and no timer is pending.
        QCOMPARE(widget.dateText(), "");
    }

    void dateText()
    {
        CountdownWidget widget(false, true);
        widget.setDate(QDateTime(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc()));
        // The time is shown on a 12-hour clock. The character before AM is U+202F, a narrow
        // no-break space, not an ordinary space.
        QCOMPARE(widget.dateText(), QString::fromUtf8("Jan 1, 2027 @12:00\u202FAM"));
    }
};

TIRVELLE_TEST_MAIN(CountdownWidgetTest)
#include "tst_CountdownWidget.moc"
