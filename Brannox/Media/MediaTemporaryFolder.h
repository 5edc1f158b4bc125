#pragma once

#include <QFile>
#include <QString>

#include <memory>

namespace Brannox {

/// The process's private folder for files made from media (embedded videos, exported library
/// videos): "tirvelle" in the user's runtime folder, mode 0700 and owned by the user, so no
/// other user can place a link where a file is about to be written. Every file gets a new UUID
/// name and is created only if nothing is there yet; the files made are removed at exit.
class MediaTemporaryFolder
{
public:
    /// The folder, made when missing; empty when it cannot be made safe.
    static QString path();
    /// A new file named by a fresh UUID with `extension` (no dot), open for writing; null when
    /// the folder or the file cannot be made.
    static std::unique_ptr<QFile> create(const QString& extension);
    /// Removes a file made here before the exit does (a failed write).
    static void discard(QFile& file);
};

} // namespace Brannox
