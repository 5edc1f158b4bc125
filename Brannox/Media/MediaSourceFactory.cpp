/*
 * Keeps one decoder per media source kind in a process-wide table guarded by a read-write lock and
 * filled with the built-in decoders at first use. registerKind and unregisterKind replace a slot
 * under the write lock. make reads the kind text and asks that one decoder, or guesses among three
 * kinds when there is none. The same path also decodes a window's stored photo background; that
 * decoder is installed while the library loads.
 */
#include "Brannox/Media/MediaSourceFactory.h"

#include "Brannox/Media/CatsSource.h"
#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Media/MediaSourceKeys.h"
#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Media/RemoteURLSource.h"

#include <QReadWriteLock>

#include <array>

namespace Brannox {

namespace {

using Decoders = std::array<MediaSourceFactory::Decoder, caseCount<MediaSourceKind>()>;

// The kinds built into the framework.
Decoders builtInDecoders()
{
    // Each of the five kinds gets its built-in decoder, indexed by the enum's value, so
    // unregisterKind can restore any slot from a fresh table.
    Decoders decoders;
    decoders[std::size_t(MediaSourceKind::url)] = [](const Components& c) -> MediaSourcePointer {
        return RemoteURLSource::fromComponents(c);
    };
    decoders[std::size_t(MediaSourceKind::file)] = [](const Components& c) -> MediaSourcePointer {
        return LocalURLSource::fromComponents(c);
    };
    decoders[std::size_t(MediaSourceKind::album)] = [](const Components& c) -> MediaSourcePointer {
        return LibraryAlbumSource::fromComponents(c);
    };
    decoders[std::size_t(MediaSourceKind::image)] = [](const Components& c) -> MediaSourcePointer {
        return DataSource::fromComponents(c);
    };
    decoders[std::size_t(MediaSourceKind::cats)] = [](const Components& c) -> MediaSourcePointer {
        return CatsSource::fromComponents(c);
    };
    return decoders;
}

struct Registry
{
    QReadWriteLock lock;
    Decoders decoders = builtInDecoders();
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// A widget window's stored photo background is a picture source of ours: installed as the
// library loads, before any window is read.
const BackgroundSource::Decoder windowBackgroundDecoder =
    BackgroundSource::setDecoder([](const Components& components) -> BackgroundSourcePointer {
        // Any decoded source that is not a PhotoSource becomes null here, so the window gets no
        // background from it.
        return std::dynamic_pointer_cast<const PhotoSource>(MediaSourceFactory::make(components));
    });

MediaSourcePointer decode(MediaSourceKind kind, const Components& components)
{
    MediaSourceFactory::Decoder decoder;
    {
        // The decoder is copied under the read lock and called only after the lock is released, so
        // a decoder that itself calls registerKind does not deadlock, and other threads are not
        // held up while it runs.
        QReadLocker locker(&registry().lock);
        decoder = registry().decoders[std::size_t(kind)];
    }
    // An empty slot gives null instead of throwing std::bad_function_call.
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
    // Builds a whole new built-in table just to read the one slot it needs.
    registerKind(kind, builtInDecoders()[std::size_t(kind)]);
}

MediaSourcePointer MediaSourceFactory::make(const Components& components)
{
    if (const auto kind =
            rawRepresentable<MediaSourceKind>(components, MediaSourceKeys::photoSource))
        return decode(*kind, components);
    // A kind text that rawRepresentable cannot convert falls through to here, just like a missing
    // one; the first decoder that returns a source wins.
    for (const MediaSourceKind guess :
         {MediaSourceKind::url, MediaSourceKind::file, MediaSourceKind::album}) {
        if (auto source = decode(guess, components))
            return source;
    }
    return nullptr;
}

} // namespace Brannox
