#pragma once

#include "Brannox/Foundation/CompositingManager.h"

namespace Tirvelle::Test {

/// A compositing manager that is running or not, as the test says.
class FakeCompositingManager final : public Brannox::CompositingManager
{
public:
    explicit FakeCompositingManager(bool running = true)
        : m_running(running)
    {}

    bool isRunning() const override { return m_running; }
    void setRunning(bool running) { m_running = running; }

private:
    bool m_running;
};

} // namespace Tirvelle::Test
