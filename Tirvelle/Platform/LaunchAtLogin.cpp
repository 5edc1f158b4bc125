#include "Tirvelle/Platform/LaunchAtLogin.h"

namespace Tirvelle {

LaunchAtLogin::~LaunchAtLogin() = default;

void LaunchAtLogin::toggle(bool enabled)
{
    const auto result = setEnabled(enabled);
    if (!result)
        Q_EMIT failed(result.error());
    Q_EMIT enabledChanged();
}

} // namespace Tirvelle
