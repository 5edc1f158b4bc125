#pragma once

#include "Brannox/Media/MediaSourceFactory.h"
#include "Brannox/Media/MediaSourceKeys.h"
#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Media/VideoSource.h"

#include <QFuture>

namespace Tirvelle::Test {

/// A picture source of any kind, with the keys it was made from.
class FakePhotoSource : public Brannox::PhotoSource
{
public:
    FakePhotoSource(std::optional<Brannox::MediaSourceKind> kind, Brannox::Components keys)
        : m_kind(kind)
        , m_keys(std::move(keys))
    {}

    Brannox::Components subcomponents() const override { return m_keys; }
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return true; }
    std::optional<Brannox::MediaSourceKind> kind() const override { return m_kind; }

    QFuture<Brannox::PhotoFetch> fetchImage(bool, Brannox::MediaOrientation, QSize) const override
    {
        // Every fetch finishes at once with no item, whatever orientation or size is asked.
        return QtFuture::makeReadyFuture(Brannox::PhotoFetch(std::nullopt));
    }

private:
    std::optional<Brannox::MediaSourceKind> m_kind;
    Brannox::Components m_keys;
};

/// A video-only source (not a picture source).
class FakeVideoSource : public Brannox::VideoSource
{
public:
    Brannox::Components subcomponents() const override { return {{"psVideo", true}}; }
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return false; }
    std::optional<Brannox::MediaSourceKind> kind() const override
    {
        return Brannox::MediaSourceKind::image;
    }
    QFuture<std::optional<Brannox::VideoItem>> fetchVideo(bool, bool, Brannox::MediaOrientation,
                                                          const QSet<QUrl>&) const override
    {
        return QtFuture::makeReadyFuture(std::optional<Brannox::VideoItem>());
    }
};

/// Registers fake decoders while it lives: "url" needs a non-empty "url" text, "album" an
/// "album" text (or nothing with its kind text), "image" decodes a video-only source.
class FakeMediaKinds
{
public:
    FakeMediaKinds()
    {
        using namespace Brannox;
        MediaSourceFactory::registerKind(MediaSourceKind::url, [](const Components& c) {
            const QVariant url = c.value(MediaSourceKeys::url);
            // A value that is not text, or empty text, gives a null pointer. For example, an int 5
            // or "" both fail, while "a" yields a url source keyed with "a".
            if (url.typeId() != QMetaType::QString || url.toString().isEmpty())
                return MediaSourcePointer();
            return MediaSourcePointer(std::make_shared<FakePhotoSource>(
                MediaSourceKind::url, Components{{MediaSourceKeys::url, url}}));
        });
        MediaSourceFactory::registerKind(MediaSourceKind::album, [](const Components& c) {
            const QVariant album = c.value(MediaSourceKeys::album);
            if (album.typeId() == QMetaType::QString)
                return MediaSourcePointer(std::make_shared<FakePhotoSource>(
                    MediaSourceKind::album, Components{{MediaSourceKeys::album, album}}));
            // With no album key at all, a photoSource of "album" still decodes, to an album source
            // with empty keys. An album key of another type falls through to a null pointer.
            if (!album.isValid() &&
                c.value(MediaSourceKeys::photoSource) == QStringLiteral("album"))
                return MediaSourcePointer(
                    std::make_shared<FakePhotoSource>(MediaSourceKind::album, Components()));
            return MediaSourcePointer();
        });
        // Ignores its components entirely, so any input under this kind decodes.
        MediaSourceFactory::registerKind(MediaSourceKind::image, [](const Components&) {
            return MediaSourcePointer(std::make_shared<FakeVideoSource>());
        });
    }
    ~FakeMediaKinds()
    {
        using Brannox::MediaSourceKind;
        // Removes the same three kinds the constructor registered.
        for (auto kind : {MediaSourceKind::url, MediaSourceKind::album, MediaSourceKind::image})
            Brannox::MediaSourceFactory::unregisterKind(kind);
    }
    // Copying is deleted, so each registration is undone by exactly one destructor.
    FakeMediaKinds(const FakeMediaKinds&) = delete;
    FakeMediaKinds& operator=(const FakeMediaKinds&) = delete;
};

} // namespace Tirvelle::Test
