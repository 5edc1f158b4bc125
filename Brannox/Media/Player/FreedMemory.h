#pragma once

namespace Brannox {

/// Hands back to the system, a moment after the last call, the memory that players freed.
/// Decoding pipelines allocate on threads of their own, each thread in one of the C library's
/// many arenas, and an arena keeps what was freed for itself: after players were opened and
/// closed (a probe, a new item, a view gone), most of the peak would stay in the process.
/// Calls close together are handled once.
void releaseFreedMemorySoon();

} // namespace Brannox
