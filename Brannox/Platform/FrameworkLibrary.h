#pragma once

#include <QString>

namespace Brannox {

/// The path of the optional library `name` (a QLibrary name: no "lib", no suffix) in the
/// folder libBrannox was loaded from, where the framework installs the parts it loads late.
QString frameworkLibraryPath(const QString& name);

} // namespace Brannox
