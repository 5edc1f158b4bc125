#pragma once

#include "Brannox/Media/FilesSource.h"
#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Media/VideoSource.h"

#include <QStringList>

namespace Brannox {

/// Pictures or videos from one file, or from a folder tree, the user chose. A folder is walked
/// anew on every fetch; in turn and at random both work across the whole tree. Copies share
/// the in-turn position.
class LocalURLSource : public PhotoSource, public VideoSource
{
public:
    static const QStringList& imageFileExtensions();
    static const QStringList& videoFileExtensions();

    explicit LocalURLSource(FilesSource filesSource);
    static std::shared_ptr<LocalURLSource> fromComponents(const Components& components);

    FilesSource filesSource() const;

    Components subcomponents() const override;
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return true; }
    std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::file; }

    /// Fails when the reference does not resolve (another system's, or the item is gone).
    QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation,
                                   QSize size = {}) const override;
    QFuture<std::optional<VideoItem>> fetchVideo(bool random, bool includingLivePhoto,
                                                 MediaOrientation orientation,
                                                 const QSet<QUrl>& avoiding = {}) const override;

    /// The files below `folder` whose lower-case extension is listed, depth first in name
    /// order, each subfolder's files at its place. Hidden entries and links to folders are
    /// not followed, so a tree that links back into itself ends.
    static QStringList walk(const QString& folder, const QStringList& extensions);

    /// Forgets the last random picture of all file sources (it is shared by the process; the
    /// last random video is each source's own).
    static void resetLastPaths();

private:
    struct Shared;
    std::optional<QString> resolve() const;

    std::shared_ptr<Shared> m_shared;
};

} // namespace Brannox
