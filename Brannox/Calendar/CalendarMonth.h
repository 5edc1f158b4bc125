#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The calendar widget's month at the small size: the month of `today` in seven columns from
/// the locale's first weekday, the weekday letters, the weekend by the locale's own rule and
/// the current day.
class CalendarMonth : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime today READ today WRITE setToday NOTIFY changed)
    // An ICU or POSIX locale name; "" for the environment's.
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY changed)
    Q_PROPERTY(QString monthName READ monthName NOTIFY changed)
    Q_PROPERTY(QString yearText READ yearText NOTIFY changed)
    Q_PROPERTY(QStringList weekdayLetters READ weekdayLetters NOTIFY changed)
    // Per column of the letters: Saturday's and Sunday's.
    Q_PROPERTY(QVariantList weekendLetterColumns READ weekendLetterColumns NOTIFY changed)
    // Each: {date, day, inMonth, isToday, isWeekend}.
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)

public:
    /// The dates of the grid: whole weeks from the week of the first of the month through the
    /// week of its last day, plus the next week's first day, at most 42. `firstWeekday` is 1
    /// (Sunday) to 7.
    static QList<QDate> monthDays(const QDate& today, int firstWeekday);
    /// The locale's weekend days, 1 (Sunday) to 7.
    static QSet<int> weekendDays(const QString& locale);
    enum class Tone
    {
        text = 0,
        black = 1,
        white = 2
    };
    /// The number on the today disc: black on a near-white widget colour, white on a near-black
    /// one, else the text colour.
    static Tone todayNumberTone(const QColor& widgetColor);
    Q_INVOKABLE int todayNumberToneOf(const QColor& widgetColor) const
    {
        return int(todayNumberTone(widgetColor));
    }

    explicit CalendarMonth(QObject* parent = nullptr);

    QDateTime today() const { return m_today; }
    void setToday(const QDateTime& today);
    QString locale() const { return m_locale; }
    void setLocale(const QString& locale);
    QString monthName() const;
    QString yearText() const;
    QStringList weekdayLetters() const;
    QVariantList weekendLetterColumns() const;
    QVariantList days() const;

Q_SIGNALS:
    void changed();

private:
    QString localeName() const;

    QDateTime m_today;
    QString m_locale;
};

} // namespace Brannox
