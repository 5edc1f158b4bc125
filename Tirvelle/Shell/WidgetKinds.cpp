/*
 * Gives the abstract widget-kind interface its out-of-line virtual destructor.
 */
#include "Tirvelle/Shell/WidgetKinds.h"

namespace Tirvelle {

WidgetKinds::~WidgetKinds() = default;

} // namespace Tirvelle
