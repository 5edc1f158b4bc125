/*
 * Joins name to the folder of the binary holding this function, found with dladdr; if that fails,
 * name comes back unchanged.
 */
#include "Brannox/Platform/FrameworkLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace Brannox {

QString frameworkLibraryPath(const QString& name)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&frameworkLibraryPath), &info) == 0 || !info.dli_fname)
        return name;
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(name);
}

} // namespace Brannox
