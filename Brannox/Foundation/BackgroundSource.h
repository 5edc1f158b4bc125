#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/RawEnum.h"

#include <QFuture>
#include <QImage>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace Brannox {

/// The kind of a media source: the text stored under "photoSource", among a window's keys for
/// its background.
enum class MediaSourceKind
{
    url,
    file,
    album,
    image,
    cats,
};

template<>
struct RawNames<MediaSourceKind>
{
    static constexpr const char* typeName = "MediaSourceKind";
    static constexpr std::array<std::u16string_view, 5> names = {u"url", u"file", u"album",
                                                                 u"image", u"cats"};
};

class BackgroundSource;
using BackgroundSourcePointer = std::shared_ptr<const BackgroundSource>;

/// A widget window's photo background as the window and its frame see it: what it is, what it
/// stores, and a picture. The picture sources of `Brannox/Media/` are ones, and that family
/// installs the decoder the window rebuilds a stored one with, so the window never names a
/// family.
class BackgroundSource
{
public:
    using Decoder = std::function<BackgroundSourcePointer(const Components&)>;

    virtual ~BackgroundSource();

    /// Made new for every source created or decoded; never persisted.
    virtual QUuid id() const = 0;
    /// None for a type that is not one of the stored kinds.
    virtual std::optional<MediaSourceKind> kind() const = 0;
    /// Its stored keys, "photoSource" included; they lie flat in the window's components.
    virtual Components components() const = 0;
    /// A picture chosen at random; null when the source has none or fetching failed.
    virtual QFuture<QImage> fetchBackground() const = 0;

    /// Installs how stored components become a background (done once, when the library
    /// that has the sources loads); returns the decoder it replaces.
    static Decoder setDecoder(Decoder decoder);
    /// None when no decoder is installed or the components describe no picture source.
    static BackgroundSourcePointer decode(const Components& components);
};

} // namespace Brannox
