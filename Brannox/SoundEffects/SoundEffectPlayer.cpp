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
};

} // namespace

SoundEffectPlayer::SoundEffectPlayer(QObject* parent)
    : SoundPlayer(parent)
{}

SoundEffectPlayer::~SoundEffectPlayer() = default;

QString SoundEffectPlayer::resourceOf(const QString& name)
{
    for (const auto& [known, resource] : kSounds) {
        if (name == known)
            return QString::fromUtf16(resource);
    }
    return {};
}

void SoundEffectPlayer::play(const QString& name)
{
    QSoundEffect*& effect = m_effects[name];
    if (!effect) {
        const QString resource = resourceOf(name);
        if (resource.isEmpty()) {
            m_effects.remove(name);
            return;
        }
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    // Played when loaded, if it is not yet.
    effect->stop();
    effect->play();
}

} // namespace Brannox

extern "C" Q_DECL_EXPORT Brannox::SoundPlayer* brannoxMakeSoundPlayer(QObject* parent)
{
    return new Brannox::SoundEffectPlayer(parent);
}
