#pragma once

#include "Brannox/Media/LibraryAsset.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace Brannox {

/// The picture library: one folder (the user's picture folder unless another is set) whose
/// subfolders are its albums. Access is granted when the folder exists and can be read;
/// asking for access makes the folder. Every answer is read from the disk afresh.
class LibraryManager
{
public:
    /// The album listed first.
    static constexpr QLatin1StringView favoritesAlbum{"Favorites"};
    /// The side pictures are read at for showing.
    static constexpr int pictureSide = 800;

    /// The library's folder: the one set, else the user's picture folder.
    static QString root();
    /// Empty returns to the user's picture folder.
    static void setRoot(const QString& folder);

    static bool isAuthorized();
    /// The folder does not exist yet: the user was never asked.
    static bool isNotDetermined();
    /// Makes the folder when it does not exist; the answer is read with `isAuthorized()`.
    static void requestAuthorizationIfNeeded();
    /// Shows the library's folder in the file manager: where a folder that cannot be read gets
    /// its permissions back (the desktop has no privacy page of its own for it). `notShown`
    /// (when given) runs once nothing on the desktop could show it.
    static void showFolder(std::function<void()> notShown = {});

    /// "Favorites" first, then the other subfolders by name; empty without access.
    static QList<LibraryAlbum> albums();
    /// The album a photos widget starts with: the first that holds a picture, else the first,
    /// or nothing for the whole library (no albums, or no access). Lists folders: not for the
    /// interface thread when the library is large.
    static std::optional<QString> firstPictureAlbum();
    /// The pictures and videos of the album (below its folder), or of the whole library when
    /// the identifier names no album; by path. Empty without access.
    static QList<LibraryAsset> assets(const std::optional<QString>& albumIdentifier);

    /// The files of the album's pictures (or the whole library's, as `assets`), in the order
    /// of `assets`. Empty without access.
    static QStringList picturePaths(const std::optional<QString>& albumIdentifier);

    /// A picture read to fit `side` by `side`, never decoding more than it needs; null for a
    /// file that is no regular file of a picture's size or does not decode.
    static QImage readPicture(const QString& path, int side = pictureSide);

    /// A picture as an image; a video as a copy in the private temporary folder. Nothing when
    /// the file cannot be read or the copy fails (no partial file is left).
    using Export = std::variant<std::monostate, QImage, QUrl>;
    static Export exportItem(const LibraryAsset& asset);

private:
    static QString albumFolder(const QDir& library, const std::optional<QString>& albumIdentifier);
};

} // namespace Brannox
