#pragma once

#include "Tirvelle/Platform/LaunchAtLogin.h"

namespace Tirvelle::Test {

/// Launch at login kept in memory; `failWith` makes the next changes fail with that text.
class FakeLaunchAtLogin : public Tirvelle::LaunchAtLogin
{
public:
    bool enabled = false;
    QString failWith;
    int changeRequests = 0;

    bool isEnabled() const override { return enabled; }
    std::expected<void, QString> setEnabled(bool value) override
    {
        ++changeRequests;
        if (!failWith.isEmpty())
            return std::unexpected(failWith);
        if (enabled != value) {
            enabled = value;
            Q_EMIT enabledChanged();
        }
        return {};
    }
};

} // namespace Tirvelle::Test
