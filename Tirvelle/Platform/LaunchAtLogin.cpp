#include "Tirvelle/Platform/LaunchAtLogin.h"

#include "Brannox/Foundation/Sherlog.h"

namespace Tirvelle {

LaunchAtLogin::~LaunchAtLogin() = default;

void LaunchAtLogin::toggle(bool enabled)
{
    changeLater(enabled, [this](const std::expected<void, QString>& result) {
        if (!result) {
            Brannox::Sherlog::warning(
                QStringLiteral("Could not change launching at login: %1").arg(result.error()));
            Q_EMIT failed(result.error());
        }
        Q_EMIT enabledChanged();
    });
}

void LaunchAtLogin::changeLater(bool enabled, ChangeDone done)
{
    done(setEnabled(enabled));
}

} // namespace Tirvelle
