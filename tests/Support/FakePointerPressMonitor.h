#pragma once

#include "Tirvelle/Platform/PointerPressMonitor.h"

namespace Tirvelle::Test {

/// Presses the test plays with `press()`; delivered only while watched, as the real one.
class FakePointerPressMonitor : public PointerPressMonitor
{
public:
    using PointerPressMonitor::PointerPressMonitor;

    void setWatching(bool watching) override { m_watching = watching; }
    bool isWatching() const { return m_watching; }
    void press(const QList<WId>& windows, quint64 time = 0)
    {
        if (m_watching)
            Q_EMIT pressed(windows, time);
    }

private:
    bool m_watching = false;
};

} // namespace Tirvelle::Test
