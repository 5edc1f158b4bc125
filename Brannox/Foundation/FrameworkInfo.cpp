/*
 * Answers the framework's fixed name and the version text compiled in from the TIRVELLE_VERSION
 * macro.
 */
#include "Brannox/Foundation/FrameworkInfo.h"

namespace Brannox {

FrameworkInfo::FrameworkInfo(QObject* parent)
    : QObject(parent)
{}

QString FrameworkInfo::name()
{
    return QStringLiteral("Brannox");
}

QString FrameworkInfo::version()
{
    return QStringLiteral(TIRVELLE_VERSION);
}

} // namespace Brannox
