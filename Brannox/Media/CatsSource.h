#pragma once

#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Resources/ImageResource.h"

#include <QRandomGenerator>

#include <optional>

namespace Brannox {

/// The sixteen built-in cat pictures: the photos widget's source until the user picks another.
/// Pictures only (no videos). Every fetch picks at random, ignoring its arguments, and never the
/// picture picked last by any built-in source of the process.
class CatsSource : public PhotoSource
{
public:
    CatsSource() = default;
    /// Reads nothing: any dictionary of this kind gives a source.
    static std::shared_ptr<CatsSource> fromComponents(const Components& components);

    Components subcomponents() const override;
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return true; }
    std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::cats; }

    QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation,
                                   QSize size = {}) const override;

    struct Pick
    {
        std::optional<ImageResource> previous;
        ImageResource chosen;
    };
    /// Chooses the next picture among all but the last pick of the process and makes it the
    /// last pick, in one step under a lock: widgets fetching at once cannot both take the same
    /// last pick as theirs.
    static Pick nextPick(QRandomGenerator& generator = *QRandomGenerator::global());
    /// The next picture, loaded.
    static QImage randomImage();
    /// What a fetch gives: the next picture with its packaged file's bytes. Reads a small
    /// packaged file: not on the interface thread.
    static PhotoFetch nextItem();
};

} // namespace Brannox
