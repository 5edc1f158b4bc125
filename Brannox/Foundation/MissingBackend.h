#pragma once

namespace Brannox {

/// Ends the process with a message naming `what` and how it is installed. The process's shared
/// services get their backends from the composition root (the app's main.cpp, a probe, the test
/// main); reaching one that nothing installed is a wiring fault, in every build.
[[noreturn]] void missingBackend(const char* what, const char* install);

} // namespace Brannox
