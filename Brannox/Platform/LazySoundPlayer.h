#pragma once

#include "Brannox/Foundation/SoundPlayer.h"

#include <QLibrary>

#include <memory>

namespace Brannox {

/// The Linux sound player: `play` loads the QtMultimedia backend (the library
/// "BrannoxSoundEffects" beside libBrannox) the first time a sound is asked for and hands it
/// every sound from then on. A process that plays nothing never maps QtMultimedia or an audio
/// stack. When the backend cannot be loaded, one warning is logged and nothing plays.
class LazySoundPlayer final : public SoundPlayer
{
public:
    using SoundPlayer::SoundPlayer;
    ~LazySoundPlayer() override;

    void play(const QString& name) override;
    void loop(const QString& name) override;
    /// Loads nothing: a sound never played needs no stopping.
    void stop(const QString& name) override;

    /// Whether the backend has been loaded.
    bool isLoaded() const { return m_backend != nullptr; }

private:
    SoundPlayer* backend();

    bool m_tried = false;
    QLibrary m_library;
    std::unique_ptr<SoundPlayer> m_backend;
};

} // namespace Brannox
