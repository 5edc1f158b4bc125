#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Media/MediaSourceKind.h"

#include <QUuid>

#include <memory>
#include <optional>

namespace Brannox {

/// Where the pictures or videos a widget shows come from. A source is immutable and shared
/// by pointer between a widget, its window and its views; state that advances (the in-turn
/// counter) lives in members the copies share. Each kind registers its decoder with
/// `MediaSourceFactory`.
class MediaSource
{
public:
    MediaSource();
    virtual ~MediaSource();

    /// Made new for every source created or decoded; never persisted.
    QUuid id() const { return m_id; }

    /// The kind's own persisted keys, without "photoSource".
    virtual Components subcomponents() const = 0;
    virtual bool isPhotoLibraryRequired() const = 0;
    virtual bool isMultipleItems() const = 0;
    /// The kind text this source writes; none for a type that is not one of the five kinds.
    virtual std::optional<MediaSourceKind> kind() const = 0;

    /// `subcomponents()` plus "photoSource" naming the kind (when there is one).
    Components components() const;

protected:
    MediaSource(const MediaSource&) = default;
    MediaSource& operator=(const MediaSource&) = default;

private:
    QUuid m_id;
};

using MediaSourcePointer = std::shared_ptr<const MediaSource>;

} // namespace Brannox
