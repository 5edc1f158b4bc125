#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Brannox {

/// The saved reference to a file or folder the user chose. Stored as opaque bytes (Base64 under
/// "bookmark"); ours is a small versioned record holding the absolute path in UTF-8. Records
/// written by another system are kept as they are but do not resolve.
class FileBookmark
{
public:
    /// The record for an absolute path; empty for a relative or empty path.
    static QByteArray make(const QString& absolutePath);
    /// The path the record names, or none when the record is not one of ours.
    static std::optional<QString> resolve(const QByteArray& bookmark);
};

} // namespace Brannox
