/*
 * Defines the destructor out of line, defaulted, in this source file.
 */
#include "Brannox/Platform/CompositingManager.h"

namespace Brannox {

CompositingManager::~CompositingManager() = default;

} // namespace Brannox
