#pragma once

#include <QString>

namespace Brannox {

/// The shortest decimal text that reads back as the same double, in the form the weather
/// service's paths use: "45.0" for a whole number, "0.0001", "1e-05", "1e+16", "-0.0"; "nan",
/// "inf" and "-inf" for the rest. Plain notation for decimal exponents -4 to 15, scientific
/// with at least two exponent digits outside.
QString doubleDescription(double value);

} // namespace Brannox
