/*
 * Resolves a helper's name against the running executable's directory, never against the working
 * directory.
 */
#include "Tirvelle/Platform/CompanionProgram.h"

#include <QCoreApplication>
#include <QDir>

namespace Tirvelle {

QString companionProgramPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

} // namespace Tirvelle
