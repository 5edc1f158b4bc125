#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Ticker.h"
#include "Brannox/Time/CountdownTime.h"

#include <QDateTime>

#include <array>
#include <memory>
#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The countdown and its count-up mode: counts the days, hours, minutes and seconds left until
/// `date`, or gone since it. Kept in the components under "isCountdown", "label",
/// "showsNotification", "showsConfetti" and, only when set, "date" and "startDate" (seconds
/// since 1970). `startDate` is the moment the current date was set: it scales the countdown's
/// gauges.
///
/// The ticking lives here, like the timer's, so every window of one widget shows one count and
/// the end comes once: one tick a second on the ticker's shared second (started by the first
/// ticking display when its seconds turn; the others' turns come less than a second late),
/// and only while something can change (a countdown before its end, a count-up with a
/// date). A countdown that reaches its date while ticking stops, opens the confetti and posts
/// "Your time is done" as its switches say; one already past its date when made, or set to a
/// past date, stops silently.
class CountdownWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(bool isCountdown READ isCountdown NOTIFY isCountdownChanged)
    // Invalid for none.
    Q_PROPERTY(QDateTime date READ dateValue WRITE setDateValue NOTIFY dateChanged)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY dateChanged)
    Q_PROPERTY(QDateTime startDate READ startDateValue NOTIFY startDateChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool showsNotification READ showsNotification WRITE setShowsNotification NOTIFY
                   showsNotificationChanged)
    Q_PROPERTY(
        bool showsConfetti READ showsConfetti WRITE setShowsConfetti NOTIFY showsConfettiChanged)
    // "Jan 1, 2027 @12:00 AM"; empty without a date.
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(bool isTicking READ isTicking NOTIFY isTickingChanged)
    Q_PROPERTY(bool hasPhotoBackground READ hasPhotoBackground NOTIFY windowChanged)
    // Each gauge: its number and its fill (value / total, 0 for no total, above 1 allowed).
    Q_PROPERTY(QString daysText READ daysText NOTIFY daysChanged)
    Q_PROPERTY(double daysFraction READ daysFraction NOTIFY daysChanged)
    Q_PROPERTY(QString hoursText READ hoursText NOTIFY hoursChanged)
    Q_PROPERTY(double hoursFraction READ hoursFraction NOTIFY hoursChanged)
    Q_PROPERTY(QString minutesText READ minutesText NOTIFY minutesChanged)
    Q_PROPERTY(double minutesFraction READ minutesFraction NOTIFY minutesChanged)
    Q_PROPERTY(QString secondsText READ secondsText NOTIFY secondsChanged)
    Q_PROPERTY(double secondsFraction READ secondsFraction NOTIFY secondsChanged)

public:
    using Unit = CountdownTime::Unit;

    static constexpr QLatin1StringView type{"countdown"};
    static constexpr QLatin1StringView isCountdownKey{"isCountdown"};
    static constexpr QLatin1StringView labelKey{"label"};
    static constexpr QLatin1StringView showsNotificationKey{"showsNotification"};
    static constexpr QLatin1StringView showsConfettiKey{"showsConfetti"};
    static constexpr QLatin1StringView dateKey{"date"};
    static constexpr QLatin1StringView startDateKey{"startDate"};
    /// The same for every countdown: a new end replaces the notification of the last.
    static constexpr QLatin1StringView notificationIdentifier{"org.tirvelle.Tirvelle-countdown"};

    static QString defaultLabel(bool isCountdown);

    /// A plain countdown without sample data, whatever `forPreview` says.
    explicit CountdownWidget(bool forPreview, QObject* parent = nullptr);
    /// The gallery's previews (`forPreview` true: the sample label, dates and picture) and the
    /// real widgets they place (false).
    CountdownWidget(bool forPreview, bool isCountdown, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default.
    explicit CountdownWidget(const Components& components, QObject* parent = nullptr);
    /// The stored keys with their members and defaults.
    static const StoredProperties<CountdownWidget>& storedProperties();
    ~CountdownWidget() override;

    QString title() const override;
    QString subtitle() const override;
    Components components() const override;
    /// A new widget of the same mode and size; nothing else of the preview comes along.
    std::unique_ptr<BaseWidget> realCopy() const override;

    /// Turns a fresh preview into the gallery's sample of either mode (its cells call it right
    /// after making the preview, before anything shows it).
    void setUpGallerySample(bool isCountdown);

    bool isCountdown() const { return m_isCountdown; }
    const std::optional<QDateTime>& date() const { return m_date; }
    /// A new date to count to (or from). A countdown's future date, and any count-up date,
    /// sets the start date to now and starts ticking; a countdown's past date (or none) stops
    /// it silently: the end actions are for a count that reaches its date.
    void setDate(std::optional<QDateTime> date);
    QDateTime dateValue() const { return m_date.value_or(QDateTime()); }
    void setDateValue(const QDateTime& date);
    bool hasDate() const { return m_date.has_value(); }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    void setStartDate(std::optional<QDateTime> date);
    QDateTime startDateValue() const { return m_startDate.value_or(QDateTime()); }
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    bool showsNotification() const { return m_showsNotification; }
    void setShowsNotification(bool shows);
    bool showsConfetti() const { return m_showsConfetti; }
    void setShowsConfetti(bool shows);

    QString dateText() const;
    bool isTicking() const { return m_ticks != nullptr; }
    bool hasPhotoBackground() const { return window().photoSource() != nullptr; }
    CountdownTime::Gauge gauge(Unit unit) const { return m_gauges.at(std::size_t(unit)); }
    QString daysText() const { return numberText(Unit::days); }
    double daysFraction() const { return gauge(Unit::days).fraction(); }
    QString hoursText() const { return numberText(Unit::hours); }
    double hoursFraction() const { return gauge(Unit::hours).fraction(); }
    QString minutesText() const { return numberText(Unit::minutes); }
    double minutesFraction() const { return gauge(Unit::minutes).fraction(); }
    QString secondsText() const { return numberText(Unit::seconds); }
    double secondsFraction() const { return gauge(Unit::seconds).fraction(); }

    /// Brings the gauges up to now and ends a countdown whose date has come.
    void tick();

Q_SIGNALS:
    void isCountdownChanged();
    void dateChanged();
    void startDateChanged();
    void labelChanged();
    void showsNotificationChanged();
    void showsConfettiChanged();
    void isTickingChanged();
    void daysChanged();
    void hoursChanged();
    void minutesChanged();
    void secondsChanged();

private:
    QString numberText(Unit unit) const { return CountdownTime::numberText(gauge(unit).value); }
    void startTicking();
    void stopTicking();
    void updateGauges();
    void end();
    void postNotificationIfNeeded();

    bool m_isCountdown{};
    std::optional<QDateTime> m_date;
    std::optional<QDateTime> m_startDate;
    QString m_label;
    bool m_showsNotification{};
    bool m_showsConfetti{};

    std::array<CountdownTime::Gauge, 4> m_gauges{};
    std::unique_ptr<Ticker::Subscription> m_ticks;
};

} // namespace Brannox
