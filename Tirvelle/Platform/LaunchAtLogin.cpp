#include "Tirvelle/Platform/LaunchAtLogin.h"

#include "Brannox/Foundation/Sherlog.h"

namespace Tirvelle {

LaunchAtLogin::~LaunchAtLogin() = default;

void LaunchAtLogin::toggle(bool enabled)
{
    changeLater(enabled, [this](const std::expected<void, QString>& result, bool replaced) {
        // A replaced ask did not fail: the later one speaks for the switch.
        if (!result && !replaced) {
            Brannox::Sherlog::warning(
                QStringLiteral("Could not change launching at login: %1").arg(result.error()));
            Q_EMIT failed(result.error());
        }
    });
}

void LaunchAtLogin::changeLater(bool enabled, ChangeDone done)
{
    done(setEnabled(enabled), false);
    Q_EMIT enabledChanged();
}

} // namespace Tirvelle
