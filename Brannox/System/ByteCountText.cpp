/*
 * Formats a byte count by dividing by the base until the number is below one base or the units run
 * out, rounding to the unit's decimals, then up to a whole number.
 */
#include "Brannox/System/ByteCountText.h"

#include <array>
#include <cmath>

namespace Brannox {

QString ByteCountText::roundedUp(double bytes, double base)
{
    if (!std::isfinite(bytes) || bytes < 0)
        return {};
    static constexpr std::array<const char*, 7> units{"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    size_t unit = 0;
    double number = bytes;
    while (unit + 1 < units.size() && number >= base) {
        number /= base;
        ++unit;
    }
    // E.g. 1572864 at base 1024: two divisions give 1.5 in MB, one decimal keeps 1.5, and the
    // ceiling shows "2MB".
    const int decimals = unit <= 1 ? 0 : unit == 2 ? 1 : 2;
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(number * scale) / scale;
    // Beyond exabytes the number is no count anyone has.
    if (shown >= 1e15)
        return {};
    return QString::number(qint64(std::ceil(shown))) + QLatin1StringView(units[unit]);
}

QString ByteCountText::usedOfTotal(double used, double total, double base)
{
    const QString usedText = roundedUp(used, base);
    const QString totalText = roundedUp(total, base);
    if (usedText.isEmpty() || totalText.isEmpty())
        return {};
    return usedText + u'/' + totalText;
}

} // namespace Brannox
