#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// `Weekdays` for QML, where a set is its raw value (a number) and every call reads the user's
/// calendar anew.
class WeekdaysBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Weekdays)
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The raw values of the seven single days in the user's week order.
    Q_INVOKABLE QVariantList orderedDays() const;
    /// The raw values of the single days in `set`, in the user's week order.
    Q_INVOKABLE QVariantList days(qint64 set) const;
    Q_INVOKABLE bool contains(qint64 set, qint64 day) const;
    /// `set` with `day` removed when it holds it, else added; other bits stay.
    Q_INVOKABLE qint64 toggled(qint64 set, qint64 day) const;
    /// The very short weekday symbol (format context) of a single day; empty for anything else.
    Q_INVOKABLE QString symbol(qint64 day) const;
};

} // namespace Brannox
