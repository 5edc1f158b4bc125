#include "Brannox/Weather/WeatherIconReplay.h"

#include <QMetaObject>

#include <algorithm>

namespace Brannox {

WeatherIconReplay::WeatherIconReplay(QObject* parent)
    : QObject(parent)
    , m_playAnimations(slotCount, false)
{}

WeatherIconReplay::~WeatherIconReplay() = default;

void WeatherIconReplay::setRunning(bool running)
{
    if (running == this->running())
        return;
    if (running) {
        // Every view on one rhythm: twenty widgets replay in the same turns of the event loop,
        // so their icons play, and their windows draw, together.
        m_replays =
            Clock::shared().ticker().subscribe({period, std::nullopt}, [this] { replay(); });
    } else {
        m_replays.reset();
        m_steps.clear();
    }
    Q_EMIT runningChanged();
    if (running)
        replay();
}

void WeatherIconReplay::setSlotsInUse(int slots)
{
    slots = std::clamp(slots, 1, slotCount);
    if (slots == m_slotsInUse)
        return;
    m_slotsInUse = slots;
    Q_EMIT slotsInUseChanged();
}

void WeatherIconReplay::replay()
{
    if (!m_animateIcons)
        return;
    if (m_playAnimations != QList<bool>(slotCount, false)) {
        m_playAnimations.fill(false);
        Q_EMIT playAnimationsChanged();
    }
    // After the current turn, so that the views first see every icon still and begin their
    // animations afresh.
    QMetaObject::invokeMethod(this, &WeatherIconReplay::scheduleSlots, Qt::QueuedConnection);
}

void WeatherIconReplay::scheduleSlots()
{
    std::erase_if(m_steps, [](const auto& step) { return !step->isActive(); });
    // Switched off, or stopped, between the replay and this turn (a view's bindings may start
    // it before they set `animateIcons`).
    if (!m_animateIcons || !running())
        return;
    for (int slot = 0; slot < m_slotsInUse; ++slot) {
        m_steps.push_back(Clock::shared().startSingleShot(slot * slotDelay, [this, slot] {
            if (m_playAnimations.at(slot))
                return;
            m_playAnimations[slot] = true;
            Q_EMIT playAnimationsChanged();
        }));
    }
}

} // namespace Brannox
