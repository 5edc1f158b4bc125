#pragma once

namespace Brannox {

/// The device pixel ratio of the primary screen; 2.0 when there is no screen.
double screenDensity();

} // namespace Brannox
