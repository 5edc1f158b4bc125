#include "Brannox/Foundation/SoundPlayer.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <utility>

namespace Brannox {

namespace {

QPointer<SoundPlayer>& installed()
{
    static QPointer<SoundPlayer> instance;
    return instance;
}

} // namespace

SoundPlayer& SoundPlayer::shared()
{
    if (!installed())
        missingBackend("SoundPlayer::shared()", "SoundPlayer::setShared()");
    return *installed();
}

SoundPlayer* SoundPlayer::setShared(SoundPlayer* player)
{
    return std::exchange(installed(), player);
}

} // namespace Brannox
