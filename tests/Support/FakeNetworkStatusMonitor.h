/*
 * Holds a reachable flag the test sets, starting from the constructor's argument. setReachable
 * emits reachabilityChanged on every call, even when the value does not change.
 */
#pragma once

#include "Brannox/Foundation/NetworkStatusMonitor.h"

namespace Tirvelle::Test {

/// A network the test switches on and off.
class FakeNetworkStatusMonitor : public Brannox::NetworkStatusMonitor
{
public:
    explicit FakeNetworkStatusMonitor(bool reachable = true)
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
