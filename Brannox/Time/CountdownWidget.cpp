/*
 * A countdown or count-up widget with a stored mode, target date, start date, label and end-action
 * switches, kept in a static `StoredProperties` table. `setDate` decides whether the widget
 * subscribes to the shared `Ticker`. Each one-second tick, aligned to the date, recomputes the
 * four gauges through `CountdownTime` in the system zone. A countdown that reaches its date stops
 * ticking and then shows confetti and posts a notification, as switched on. Preview widgets for
 * the gallery get the mode's picture and sample dates.
 */
#include "Brannox/Time/CountdownWidget.h"

#include "Brannox/Controls/ConfettiWindow.h"
#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Foundation/DateFormatter.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Media/DataSource.h"
#include "Brannox/Resources/ImageResource.h"
#include "Brannox/Time/TimeIsDoneNotification.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace Brannox {

namespace {

QTimeZone calendarZone()
{
    return QTimeZone::systemTimeZone();
}

// The mode's own picture as encoded data, empty when it cannot be encoded.
QByteArray samplePicture(bool isCountdown)
{
    const ImageResource resource{isCountdown ? QStringLiteral("countdown")
                                             : QStringLiteral("countup")};
    // `qFatal` ends the program, so a missing bundled picture is never silently skipped.
    if (!resource.exists())
        qFatal("The framework's image %s is missing", qPrintable(resource.name));
    QByteArray data;
    QBuffer buffer(&data);
    // An empty result tells `setUpGallerySample` to skip the picture and the sample dates.
    if (!buffer.open(QIODevice::WriteOnly) || !resource.image().save(&buffer, "PNG"))
        return {};
    return data;
}

} // namespace

QString CountdownWidget::defaultLabel(bool isCountdown)
{
    return isCountdown ? QStringLiteral("Countdown") : QStringLiteral("Countup");
}

const StoredProperties<CountdownWidget>& CountdownWidget::storedProperties()
{
    static const StoredProperties<CountdownWidget> properties{
        stored(isCountdownKey, &CountdownWidget::m_isCountdown, true),
        stored<OptionalSecondsSince1970>(dateKey, &CountdownWidget::m_date, std::nullopt),
        stored<OptionalSecondsSince1970>(startDateKey, &CountdownWidget::m_startDate, std::nullopt),
        // Its default follows the mode read above.
        stored(labelKey, &CountdownWidget::m_label,
               [](const CountdownWidget& widget) { return defaultLabel(widget.m_isCountdown); }),
        stored(showsNotificationKey, &CountdownWidget::m_showsNotification, true),
        stored(showsConfettiKey, &CountdownWidget::m_showsConfetti, true),
    };
    return properties;
}

CountdownWidget::CountdownWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
}

CountdownWidget::CountdownWidget(bool forPreview, bool isCountdown, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    // This overrides the default mode after `setDefaults`. The label is set again because its
    // default was computed from the default mode.
    m_isCountdown = isCountdown;
    m_label = defaultLabel(isCountdown);
    if (forPreview)
        setUpGallerySample(isCountdown);
}

CountdownWidget::CountdownWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    // One already past its date ends without a word.
    const QDateTime now = Clock::shared().now();
    // A count-up with a date always ticks, whereas a countdown ticks only while its date is still
    // ahead.
    if (m_date && (!m_isCountdown || *m_date > now))
        startTicking();
    // The gauges are computed even when not ticking, so a countdown already past its date shows
    // zeros.
    updateGauges();
}

CountdownWidget::~CountdownWidget() = default;

QString CountdownWidget::title() const
{
    return defaultLabel(m_isCountdown);
}

QString CountdownWidget::subtitle() const
{
    return m_isCountdown
               ? QCoreApplication::translate(
                     "CountdownWidget",
                     "Count down to special events such as New Year's or your pet's birthday.")
               : QCoreApplication::translate("CountdownWidget",
                                             "Track your progress! Perfect for celebrating "
                                             "milestones like daily meditation streaks.");
}

Components CountdownWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

std::unique_ptr<BaseWidget> CountdownWidget::realCopy() const
{
    // The copy is not a preview and keeps only the mode and the window's size type; its date,
    // label and switches take their defaults.
    auto copy = std::make_unique<CountdownWidget>(false, m_isCountdown);
    const WidgetSizeType size = window().sizeType();
    copy->editWindow([size](WidgetWindow& window) { window.setSizeType(size); });
    return copy;
}

void CountdownWidget::setUpGallerySample(bool isCountdown)
{
    // The signal and publication happen only on an actual mode change.
    if (m_isCountdown != isCountdown) {
        m_isCountdown = isCountdown;
        Q_EMIT isCountdownChanged();
        publish();
    }
    const QByteArray picture = samplePicture(isCountdown);
    // A picture that fails to encode also leaves the label and dates unset.
    if (picture.isEmpty())
        return;
    editWindow([&picture](WidgetWindow& window) {
        window.setPhotoSource(std::make_shared<DataSource>(picture));
    });
    const QTimeZone zone = calendarZone();
    const QDateTime now = Clock::shared().now();
    if (isCountdown) {
        setLabel(QStringLiteral("New Year!"));
        const QDateTime local = now.toTimeZone(zone);
        QDateTime newYear(QDate(local.date().year(), 1, 1), QTime(0, 0), zone);
        // Midnight of the first day of this year in the system zone, or of next year once that
        // moment has passed.
        if (now > newYear)
            newYear = QDateTime(QDate(local.date().year() + 1, 1, 1), QTime(0, 0), zone);
        setDate(newYear.toUTC());
    } else {
        setLabel(QStringLiteral("Meditation days"));
        // 8 h 13 min 22 s is 29602 s; the sample date is 16 days plus that time before now.
        const qint64 clockTime = 8 * 3600 + 13 * 60 + 22;
        setDate(now.toTimeZone(zone).addDays(-16).addSecs(-clockTime).toUTC());
    }
    setStartDate(now);
}

void CountdownWidget::setDate(std::optional<QDateTime> date)
{
    // An invalid date is stored as no date, so `m_date` never holds an invalid value.
    if (date && !date->isValid())
        date.reset();
    if (m_date == date)
        return;
    m_date = std::move(date);
    Q_EMIT dateChanged();
    publish();
    const QDateTime now = Clock::shared().now();
    if (!m_isCountdown) {
        // Any change of a count-up's date restarts its span from now.
        setStartDate(now);
        if (m_date)
            startTicking();
        else
            stopTicking();
    } else if (m_date && *m_date > now) {
        setStartDate(now);
        startTicking();
    } else {
        // A countdown's date moved to the past (even for a moment, while a field is typed) or
        // removed: nothing was reached, so the count stops without its end actions.
        stopTicking();
    }
    updateGauges();
}

void CountdownWidget::setDateValue(const QDateTime& date)
{
    // Dates are stored in UTC.
    setDate(date.isValid() ? std::optional<QDateTime>(date.toUTC()) : std::nullopt);
}

void CountdownWidget::setStartDate(std::optional<QDateTime> date)
{
    if (setPublished(this, m_startDate, std::move(date), &CountdownWidget::startDateChanged))
        updateGauges();
}

void CountdownWidget::setLabel(const QString& label)
{
    setPublished(this, m_label, label, &CountdownWidget::labelChanged);
}

void CountdownWidget::setShowsNotification(bool shows)
{
    setPublished(this, m_showsNotification, shows, &CountdownWidget::showsNotificationChanged);
}

void CountdownWidget::setShowsConfetti(bool shows)
{
    setPublished(this, m_showsConfetti, shows, &CountdownWidget::showsConfettiChanged);
}

QString CountdownWidget::dateText() const
{
    if (!m_date)
        return {};
    const QString locale = QLocale().name();
    DateFormatter day;
    day.setLocale(locale);
    day.setTimeZone(calendarZone());
    day.setLocalizedDateFormatFromTemplate(QStringLiteral("yMMMd"));
    DateFormatter time = day;
    // The time formatter copies the day formatter's locale and zone and changes only its template.
    time.setLocalizedDateFormatFromTemplate(QStringLiteral("hmma"));
    return day.string(*m_date) + QStringLiteral(" @") + time.string(*m_date);
}

void CountdownWidget::startTicking()
{
    using namespace std::chrono_literals;
    if (!m_date)
        return;
    // The shown seconds turn on whole seconds from the date, both ways.
    const qint64 phase = ((Clock::shared().now().msecsTo(*m_date) % 1000) + 1000) % 1000;
    const Ticker::Cadence cadence{
        1s, Clock::shared().steadyNow() + std::chrono::milliseconds(phase) + 1ms, true};
    // The ticking state is captured before the reset, so `isTickingChanged` fires only when
    // ticking actually starts.
    const bool was = isTicking();
    // The old subscription goes first: a rhythm held by this countdown alone moves to its turn.
    m_ticks.reset();
    m_ticks = Ticker::shared().subscribe(cadence, [this] { tick(); });
    if (!was)
        Q_EMIT isTickingChanged();
}

void CountdownWidget::stopTicking()
{
    // Returning early here means the signal fires only when a subscription is really dropped.
    if (!m_ticks)
        return;
    m_ticks.reset();
    Q_EMIT isTickingChanged();
}

void CountdownWidget::tick()
{
    updateGauges();
    // A count-up never ends; it keeps ticking to refresh its gauges.
    if (!m_isCountdown)
        return;
    if (!m_date) {
        // Nothing to count to: nothing can change until a date is set.
        stopTicking();
        return;
    }
    if (Clock::shared().now() < *m_date)
        return;
    end();
}

void CountdownWidget::end()
{
    // Ticking stops first, so the end actions run once.
    stopTicking();
    if (m_showsConfetti)
        ConfettiWindow::shared().show();
    postNotificationIfNeeded();
}

void CountdownWidget::postNotificationIfNeeded()
{
    if (m_showsNotification)
        postTimeIsDoneNotification(notificationIdentifier, m_label);
}

void CountdownWidget::updateGauges()
{
    // `units`, `changedSignals` and `m_gauges` share one index.
    static constexpr std::array units{Unit::days, Unit::hours, Unit::minutes, Unit::seconds};
    static constexpr std::array changedSignals{
        &CountdownWidget::daysChanged, &CountdownWidget::hoursChanged,
        &CountdownWidget::minutesChanged, &CountdownWidget::secondsChanged};
    const QDateTime now = Clock::shared().now();
    const QTimeZone zone = calendarZone();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto gauge =
            CountdownTime::gauge(units[i], m_isCountdown, m_startDate, m_date, now, zone);
        // Views repaint only the gauges whose number or ring moved.
        if (gauge == m_gauges[i])
            continue;
        m_gauges[i] = gauge;
        Q_EMIT(this->*changedSignals[i])();
    }
}

} // namespace Brannox
