/*
 * Loads the sound backend from a shared library at the first play or loop, and makes only that one
 * attempt. Every later call is forwarded to the backend when the load gave one.
 */
#include "Brannox/Platform/LazySoundPlayer.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Platform/FrameworkLibrary.h"

namespace Brannox {

LazySoundPlayer::~LazySoundPlayer()
{
    // The backend's code lives in the library: destroy it before the library can go.
    m_backend.reset();
}

void LazySoundPlayer::play(const QString& name)
{
    // A null backend means the sound is dropped without a message.
    if (SoundPlayer* player = backend())
        player->play(name);
}

void LazySoundPlayer::loop(const QString& name)
{
    if (SoundPlayer* player = backend())
        player->loop(name);
}

void LazySoundPlayer::stop(const QString& name)
{
    // Reads m_backend directly, so stop never causes the library to load.
    if (m_backend)
        m_backend->stop(name);
}

SoundPlayer* LazySoundPlayer::backend()
{
    // Once tried, a failed load stays a null backend and logs nothing more.
    if (m_tried)
        return m_backend.get();
    m_tried = true;
    m_library.setFileName(frameworkLibraryPath(QStringLiteral("BrannoxSoundEffects")));
    using Make = SoundPlayer* (*)(QObject*);
    const auto make = reinterpret_cast<Make>(m_library.resolve("brannoxMakeSoundPlayer"));
    if (!make) {
        Sherlog::warning(QStringLiteral("No sounds: ") + m_library.errorString());
        return nullptr;
    }
    // The factory gets no parent, so m_backend alone owns the result.
    m_backend.reset(make(nullptr));
    return m_backend.get();
}

} // namespace Brannox
