#pragma once

#include <QString>

namespace Brannox {

/// Byte counts as the statistics show them: the number rounded up, then the unit, "12GB".
class ByteCountText
{
public:
    /// Memory counts in multiples of 1024.
    static constexpr double memory = 1024;
    /// File and volume counts in multiples of 1000.
    static constexpr double file = 1000;

    /// The largest unit of which `bytes` holds at least one; the number is first rounded to
    /// the unit's decimals (none for bytes and KB, one for MB, two above), then up to a whole
    /// number. Empty for a count that is negative or not finite.
    static QString roundedUp(double bytes, double base);
    /// "12GB/16GB"; empty when either is.
    static QString usedOfTotal(double used, double total, double base);
};

} // namespace Brannox
