/*
 * Steps a weather animation player by hand from a shared ticker subscription, sending it one frame
 * per tick. Only follow() subscribes, and only while running, with a player, and not ended. tick()
 * advances the frame, then wraps it or ends at the player's endFrame. setPlayer clears the started
 * and ended state, so a new player begins at its own start frame.
 */
#include "Brannox/Weather/WeatherIconPlayback.h"

#include "Brannox/Foundation/Clock.h"

#include <QMetaObject>
#include <QVariant>

#include <chrono>

namespace Brannox {

WeatherIconPlayback::WeatherIconPlayback(QObject* parent)
    : QObject(parent)
{}

WeatherIconPlayback::~WeatherIconPlayback() = default;

void WeatherIconPlayback::setPlayer(QObject* player)
{
    if (player == m_player)
        return;
    m_player = player;
    // Dropped so that follow() subscribes again at the new player's frame rate.
    m_ticks.reset();
    m_started = false;
    m_ended = false;
    Q_EMIT playerChanged();
    follow();
}

void WeatherIconPlayback::setLoops(bool loops)
{
    if (loops == m_loops)
        return;
    m_loops = loops;
    Q_EMIT loopsChanged();
}

void WeatherIconPlayback::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    follow();
}

// Reads the player's property by name; gives 0 with no player, or for a missing or non-numeric
// property.
int WeatherIconPlayback::playerFrame(const char* name) const
{
    return m_player ? m_player->property(name).toInt() : 0;
}

void WeatherIconPlayback::follow()
{
    // Pausing keeps m_frame, so running again continues from the same frame.
    if (!m_running || !m_player || m_ended) {
        m_ticks.reset();
        return;
    }
    if (m_ticks)
        return;
    if (!m_started) {
        m_started = true;
        m_frame = playerFrame("startFrame");
        show();
        Q_EMIT frameChanged();
    }
    const int rate = playerFrame("frameRate");
    // For example, a rate of 25 gives 40 ms; a rate of zero or an unreadable one falls back to 30
    // per second.
    const Clock::Duration period =
        Clock::Duration(std::chrono::seconds(1)) / (rate > 0 ? rate : 30);
    // The free cadence: every playback of the same rate shares its one timer.
    m_ticks = Clock::shared().ticker().subscribe({period, std::nullopt}, [this] { tick(); });
}

void WeatherIconPlayback::tick()
{
    if (!m_player) {
        m_ticks.reset();
        return;
    }
    if (m_frame >= playerFrame("endFrame")) {
        if (!m_loops) {
            m_ticks.reset();
            m_ended = true;
            // Last: a handler may unload the player, and this with it.
            Q_EMIT ended();
            return;
        }
        m_frame = playerFrame("startFrame");
    } else {
        ++m_frame;
    }
    show();
    Q_EMIT frameChanged();
}

void WeatherIconPlayback::show()
{
    // The player draws the frame on its window's next frame; its own timer stays stopped.
    QMetaObject::invokeMethod(m_player, "gotoAndStop", Q_ARG(int, m_frame));
}

} // namespace Brannox
