/*
 * Keeps the installed SoundPlayer, unowned, in a static QPointer, so a destroyed player reads as
 * none and shared() goes to missingBackend instead of dereferencing it.
 */
#include "Brannox/Foundation/SoundPlayer.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <utility>

namespace Brannox {

namespace {

QPointer<SoundPlayer>& installedPlayer()
{
    static QPointer<SoundPlayer> instance;
    return instance;
}

} // namespace

SoundPlayer& SoundPlayer::shared()
{
    if (!installedPlayer())
        missingBackend("SoundPlayer::shared()", "SoundPlayer::setShared()");
    return *installedPlayer();
}

SoundPlayer* SoundPlayer::setShared(SoundPlayer* player)
{
    // std::exchange returns the previous player, null if none was set or it was destroyed.
    return std::exchange(installedPlayer(), player);
}

} // namespace Brannox
