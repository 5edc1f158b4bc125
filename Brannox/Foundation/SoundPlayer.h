#pragma once

#include <QObject>
#include <QString>

namespace Brannox {

/// Plays the framework's named sounds ("Glass"), once each. Names come from the widgets' own
/// lists; a name the player does not know plays nothing. The composition root installs the
/// Linux backend (`LazySoundPlayer`), tests a recording fake.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts the sound and returns at once.
    virtual void play(const QString& name) = 0;
    /// Starts the sound, played again and again until `stop`; a backend that cannot loop
    /// plays it once.
    virtual void loop(const QString& name) { play(name); }
    /// Stops the sound of that name, looping or not.
    virtual void stop(const QString& name) { Q_UNUSED(name); }

    /// The installed instance; without one the process stops (a wiring fault).
    static SoundPlayer& shared();
    /// Not owned; returns the one it replaces.
    static SoundPlayer* setShared(SoundPlayer* player);
};

} // namespace Brannox
