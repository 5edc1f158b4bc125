#pragma once

#include "Tirvelle/Shell/Debouncer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tirvelle::Test {

/// A debouncer timer driven by a fake clock: time moves only when the test advances it.
class ManualClock
{
public:
    std::chrono::milliseconds now{0};

    /// Moves the clock forward, firing each timer whose deadline is reached.
    void advance(std::chrono::milliseconds step);

    struct Slot
    {
        std::optional<std::chrono::milliseconds> deadline;
        std::function<void()> fired;
        std::chrono::milliseconds lastDelay{0};
    };

    std::unique_ptr<Tirvelle::Debouncer::Timer> makeTimer();
    std::vector<std::shared_ptr<Slot>> slots;
};

class ManualTimer : public Tirvelle::Debouncer::Timer
{
public:
    ManualTimer(ManualClock& clock, std::shared_ptr<ManualClock::Slot> slot)
        : m_clock(clock)
        , m_slot(std::move(slot))
    {}

    void start(std::chrono::milliseconds delay, std::function<void()> fired) override
    {
        m_slot->deadline = m_clock.now + delay;
        m_slot->lastDelay = delay;
        m_slot->fired = std::move(fired);
    }
    void stop() override { m_slot->deadline.reset(); }

private:
    ManualClock& m_clock;
    std::shared_ptr<ManualClock::Slot> m_slot;
};

inline std::unique_ptr<Tirvelle::Debouncer::Timer> ManualClock::makeTimer()
{
    auto slot = std::make_shared<Slot>();
    slots.push_back(slot);
    return std::make_unique<ManualTimer>(*this, slot);
}

inline void ManualClock::advance(std::chrono::milliseconds step)
{
    const auto end = now + step;
    for (;;) {
        // The earliest deadline within the step fires first, at its own time.
        std::shared_ptr<Slot> next;
        for (const auto& slot : slots) {
            if (slot->deadline && *slot->deadline <= end &&
                (!next || *slot->deadline < *next->deadline))
                next = slot;
        }
        if (!next)
            break;
        now = *next->deadline;
        next->deadline.reset();
        if (next->fired)
            next->fired();
    }
    now = end;
}

} // namespace Tirvelle::Test
