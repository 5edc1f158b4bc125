/*
 * Holds only the out-of-line destructor of the abstract press monitor.
 */
#include "Tirvelle/Platform/PointerPressMonitor.h"

namespace Tirvelle {

PointerPressMonitor::~PointerPressMonitor() = default;

} // namespace Tirvelle
