/*
 * Holds only the out-of-line destructor of the abstract tray icon.
 */
#include "Tirvelle/Platform/StatusItem.h"

namespace Tirvelle {

StatusItem::~StatusItem() = default;

} // namespace Tirvelle
