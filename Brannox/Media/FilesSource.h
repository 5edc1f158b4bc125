#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Brannox {

/// A file or folder the user chose: its saved reference and whether it was a folder.
struct FilesSource
{
    QByteArray bookmark;
    bool folder = false;

    /// The chosen path's reference; `folder` from whether the path is a directory now.
    static FilesSource fromPath(const QString& absolutePath);

    /// "bookmark" (Base64, no line breaks) and "folder".
    Components components() const;
    /// Both keys required: "bookmark" strict Base64 text, "folder" a Boolean.
    static std::optional<FilesSource> fromComponents(const Components& components);

    friend bool operator==(const FilesSource&, const FilesSource&) = default;
};

/// Strict Base64: any character outside the alphabet, a line break or a space included, fails.
std::optional<QByteArray> strictBase64(const QVariant& value);

} // namespace Brannox
