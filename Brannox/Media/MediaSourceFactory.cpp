#include "Brannox/Media/MediaSourceFactory.h"

#include "Brannox/Media/MediaSourceKeys.h"

#include <QReadWriteLock>

#include <array>

namespace Brannox {

namespace {

struct Registry
{
    QReadWriteLock lock;
    std::array<MediaSourceFactory::Decoder, caseCount<MediaSourceKind>()> decoders;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

MediaSourcePointer decode(MediaSourceKind kind, const Components& components)
{
    MediaSourceFactory::Decoder decoder;
    {
        QReadLocker locker(&registry().lock);
        decoder = registry().decoders[std::size_t(kind)];
    }
    return decoder ? decoder(components) : nullptr;
}

} // namespace

void MediaSourceFactory::registerKind(MediaSourceKind kind, Decoder decoder)
{
    QWriteLocker locker(&registry().lock);
    registry().decoders[std::size_t(kind)] = std::move(decoder);
}

void MediaSourceFactory::unregisterKind(MediaSourceKind kind)
{
    registerKind(kind, nullptr);
}

MediaSourcePointer MediaSourceFactory::make(const Components& components)
{
    if (const auto kind =
            rawRepresentable<MediaSourceKind>(components, MediaSourceKeys::photoSource))
        return decode(*kind, components);
    for (const MediaSourceKind guess :
         {MediaSourceKind::url, MediaSourceKind::file, MediaSourceKind::album}) {
        if (auto source = decode(guess, components))
            return source;
    }
    return nullptr;
}

} // namespace Brannox
