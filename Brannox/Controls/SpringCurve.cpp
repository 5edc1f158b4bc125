/*
 * Evaluates the critically damped spring curve and wraps it as a Qt easing curve, stretched over
 * the time the spring takes to settle.
 */
#include "Brannox/Controls/SpringCurve.h"

#include <cmath>
#include <numbers>

namespace Brannox {

namespace {

constexpr double omega = 2 * std::numbers::pi / SpringCurve::response;
// (1 + u) e^-u = 0.001 at u = 9.2334.
constexpr double settledAt = 9.2334 / omega;

double rawProgress(double seconds)
{
    const double u = omega * seconds;
    return 1 - (1 + u) * std::exp(-u);
}

} // namespace

int SpringCurve::duration()
{
    // With omega = 4π per second, settledAt is about 0.7348 s, so this is 735 ms.
    return static_cast<int>(std::lround(settledAt * 1000));
}

qreal SpringCurve::progress(qreal t)
{
    // Dividing by the value at the end, 0.999, makes t = 1 give exactly 1.
    return rawProgress(t * settledAt) / rawProgress(settledAt);
}

QEasingCurve SpringCurve::easing()
{
    QEasingCurve curve;
    curve.setCustomType(&SpringCurve::progress);
    return curve;
}

} // namespace Brannox
