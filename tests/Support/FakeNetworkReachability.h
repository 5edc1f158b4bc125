#pragma once

#include "Brannox/Platform/NetworkReachability.h"

namespace Tirvelle::Test {

/// A network the test switches on and off.
class FakeNetworkReachability : public Brannox::NetworkReachability
{
public:
    explicit FakeNetworkReachability(bool reachable = true)
        : m_reachable(reachable)
    {}

    bool isReachable() const override { return m_reachable; }

    void setReachable(bool reachable)
    {
        m_reachable = reachable;
        Q_EMIT reachabilityChanged();
    }

private:
    bool m_reachable;
};

} // namespace Tirvelle::Test
