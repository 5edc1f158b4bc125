#pragma once

#include "Brannox/Foundation/SoundPlayer.h"

#include <QHash>

#include <memory>

class QSoundEffect;

namespace Brannox {

/// The QtMultimedia backend of `LazySoundPlayer`, built as a library of its own
/// ("BrannoxSoundEffects") so that QtMultimedia is mapped only once a sound plays. The sounds
/// are WAV files compiled into that library, found through a fixed table of names; each is
/// loaded at its first play and kept for the next.
class SoundEffectPlayer final : public SoundPlayer
{
public:
    explicit SoundEffectPlayer(QObject* parent = nullptr);
    ~SoundEffectPlayer() override;

    void play(const QString& name) override;
    void loop(const QString& name) override;
    void stop(const QString& name) override;

    /// The resource of a sound name; empty for a name that is not in the table.
    static QString resourceOf(const QString& name);

private:
    /// The loaded effect of a name; null for a name that is not in the table.
    QSoundEffect* effect(const QString& name);

    QHash<QString, QSoundEffect*> m_effects;
};

} // namespace Brannox
