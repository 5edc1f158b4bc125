/*
 * Formats a double as its shortest round-trip decimal text, choosing a plain or scientific layout
 * by the decimal exponent.
 */
#include "Brannox/Weather/DoubleDescription.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Brannox {

QString doubleDescription(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Shortest round-trip digits in scientific form, "d.ddde+XX", then laid out again.
    char buffer[64];
    // to_chars with a format but no precision gives the shortest digits that read back exactly.
    // For example, 1234.5 gives "1.2345e+03", so digits becomes "12345" and the exponent 3. The
    // sign is dropped here and restored at the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                      std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (const auto dot = digits.find('.'); dot != std::string::npos)
        digits.erase(dot, 1);
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    std::string text;
    if (exponent < -4 || exponent >= 16) {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        // For 0.00125 the exponent is -3: "0." plus two zeros plus "125" gives "0.00125".
        text = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        // All digits fall before the point. For 45 the digits are "45" with exponent 1, so no
        // zeros are padded and ".0" makes "45.0"; 0 becomes "0.0" the same way.
        text = digits + std::string(size_t(exponent) + 1 - digits.size(), '0') + ".0";
    } else {
        text = digits.substr(0, size_t(exponent) + 1) + '.' + digits.substr(size_t(exponent) + 1);
    }
    // signbit is used rather than value < 0, so -0.0 keeps its sign as "-0.0".
    if (std::signbit(value))
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text);
}

} // namespace Brannox
