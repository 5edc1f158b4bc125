#pragma once

#include "Brannox/Foundation/SoundPlayer.h"

#include <QStringList>

#include <functional>

namespace Tirvelle::Test {

/// A sound player that plays nothing and records the names asked for, in order (CI has no
/// sound device). `played` may also tell someone at once, as widget-host's log does. It adds
/// no signals of its own, so tests need not moc this header.
class RecordingSoundPlayer : public Brannox::SoundPlayer
{
public:
    using Brannox::SoundPlayer::SoundPlayer;

    QStringList names;
    std::function<void(const QString&)> played;
    /// The names asked to loop, and to stop, in order.
    QStringList loops;
    QStringList stops;
    std::function<void(const QString&)> looped;
    std::function<void(const QString&)> stopped;

    void play(const QString& name) override
    {
        names.append(name);
        if (played)
            played(name);
    }
    void loop(const QString& name) override
    {
        loops.append(name);
        if (looped)
            looped(name);
    }
    void stop(const QString& name) override
    {
        stops.append(name);
        if (stopped)
            stopped(name);
    }
};

/// Installs a sound player as the shared one for its lifetime.
class SharedSoundPlayerScope
{
public:
    explicit SharedSoundPlayerScope(Brannox::SoundPlayer& player)
        : m_previous(Brannox::SoundPlayer::setShared(&player))
    {}
    ~SharedSoundPlayerScope() { Brannox::SoundPlayer::setShared(m_previous); }
    SharedSoundPlayerScope(const SharedSoundPlayerScope&) = delete;
    SharedSoundPlayerScope& operator=(const SharedSoundPlayerScope&) = delete;

private:
    Brannox::SoundPlayer* m_previous;
};

} // namespace Tirvelle::Test
