/*
 * Plays compiled-in WAV sounds by name through QSoundEffect. A name is looked up in a fixed table,
 * its effect is created on first use and cached in m_effects with the player as Qt parent, and
 * play, loop and stop act on that cached effect. The exported extern "C" function keeps an
 * unmangled name, so the player can be created by looking the symbol up in this library.
 */
#include "Brannox/SoundEffects/SoundEffectPlayer.h"

#include <QSoundEffect>
#include <QUrl>

#include <array>
#include <utility>

namespace Brannox {

namespace {

// Names are stored values; the files are ours. Never build a path from a stored name.
constexpr std::array kSounds{
    std::pair{u"Basso", u":/brannox-sounds/basso.wav"},
    std::pair{u"Blow", u":/brannox-sounds/blow.wav"},
    std::pair{u"Bottle", u":/brannox-sounds/bottle.wav"},
    std::pair{u"Frog", u":/brannox-sounds/frog.wav"},
    std::pair{u"Funk", u":/brannox-sounds/funk.wav"},
    std::pair{u"Glass", u":/brannox-sounds/glass.wav"},
    std::pair{u"Hero", u":/brannox-sounds/hero.wav"},
    std::pair{u"Morse", u":/brannox-sounds/morse.wav"},
    std::pair{u"Ping", u":/brannox-sounds/ping.wav"},
    std::pair{u"Pop", u":/brannox-sounds/pop.wav"},
    std::pair{u"Purr", u":/brannox-sounds/purr.wav"},
    std::pair{u"Sosumi", u":/brannox-sounds/sosumi.wav"},
    std::pair{u"Submarine", u":/brannox-sounds/submarine.wav"},
    std::pair{u"Tink", u":/brannox-sounds/tink.wav"},
    // The alarm's, looped while it rings.
    std::pair{u"Alert", u":/brannox-sounds/alarm-alert.wav"},
    std::pair{u"Beacon", u":/brannox-sounds/alarm-beacon.wav"},
    std::pair{u"Chirp", u":/brannox-sounds/alarm-chirp.wav"},
    std::pair{u"Klaxon", u":/brannox-sounds/alarm-klaxon.wav"},
    std::pair{u"Pulse", u":/brannox-sounds/alarm-pulse.wav"},
    std::pair{u"Sunrise", u":/brannox-sounds/alarm-sunrise.wav"},
};

} // namespace

SoundEffectPlayer::SoundEffectPlayer(QObject* parent)
    : SoundPlayer(parent)
{}

SoundEffectPlayer::~SoundEffectPlayer() = default;

QString SoundEffectPlayer::resourceOf(const QString& name)
{
    // A linear scan of the twenty entries; the name must match exactly, case included.
    for (const auto& [known, resource] : kSounds) {
        if (name == known)
            return QString::fromUtf16(resource);
    }
    return {};
}

QSoundEffect* SoundEffectPlayer::effect(const QString& name)
{
    // operator[] inserts a null entry for an unseen name, so the null check below is what tells a
    // new name from a cached one.
    QSoundEffect*& effect = m_effects[name];
    if (!effect) {
        const QString resource = resourceOf(name);
        if (resource.isEmpty()) {
            // Removes the null entry just inserted, so an unknown name leaves nothing in the
            // cache.
            m_effects.remove(name);
            return nullptr;
        }
        // Parented to the player, so the effects are deleted along with it.
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    return effect;
}

void SoundEffectPlayer::play(const QString& name)
{
    if (QSoundEffect* sound = effect(name)) {
        // Played when loaded, if it is not yet.
        sound->stop();
        // Stopping first restarts a sound that is still playing; the loop count is set back to one
        // because a previous loop() left it infinite.
        sound->setLoopCount(1);
        sound->play();
    }
}

void SoundEffectPlayer::loop(const QString& name)
{
    if (QSoundEffect* sound = effect(name)) {
        sound->stop();
        sound->setLoopCount(QSoundEffect::Infinite);
        sound->play();
    }
}

void SoundEffectPlayer::stop(const QString& name)
{
    // value() does not insert, so stopping a name never played creates no entry and loads nothing.
    if (QSoundEffect* sound = m_effects.value(name))
        sound->stop();
}

} // namespace Brannox

extern "C" Q_DECL_EXPORT Brannox::SoundPlayer* brannoxMakeSoundPlayer(QObject* parent)
{
    return new Brannox::SoundEffectPlayer(parent);
}
