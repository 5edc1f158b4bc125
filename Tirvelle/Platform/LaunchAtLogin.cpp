#include "Tirvelle/Platform/LaunchAtLogin.h"

#include "Brannox/Foundation/Sherlog.h"

namespace Tirvelle {

LaunchAtLogin::~LaunchAtLogin() = default;

void LaunchAtLogin::toggle(bool enabled)
{
    const auto result = setEnabled(enabled);
    if (!result) {
        Brannox::Sherlog::warning(
            QStringLiteral("Could not change launching at login: %1").arg(result.error()));
        Q_EMIT failed(result.error());
    }
    Q_EMIT enabledChanged();
}

} // namespace Tirvelle
