#include "Brannox/Weather/HourCycle.h"

#include "Brannox/Foundation/DateFormatter.h"

#include <QLocale>

namespace Brannox {

bool is24HourClock()
{
    return is24HourClock(QLocale().name());
}

bool is24HourClock(const QString& icuLocale)
{
    // Any "a" counts, also one inside quoted literal text.
    return !DateFormatter::bestPattern(QStringLiteral("j"), icuLocale).contains(u'a');
}

} // namespace Brannox
