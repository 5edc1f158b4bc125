#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <expected>
#include <optional>

namespace Brannox {

/// Replaces a stored file whole or not at all: the bytes go to a temporary file beside it,
/// every write and the sync to disk are checked, and only then is it renamed over the file.
/// On any failure (a full disk among them) the old file stays as it was, the temporary file
/// goes, and the error is returned. Every writer of a stored document goes through here.
///
/// A link at the path is written through to the file it names (callers that must not follow
/// one remove it first).
class SafeFile
{
public:
    SafeFile() = delete;

    /// Writes bytes to path; permissions, when given, are the new file's.
    static std::expected<void, QString>
    write(const QString& path, const QByteArray& bytes,
          std::optional<QFileDevice::Permissions> permissions = std::nullopt);
};

} // namespace Brannox
