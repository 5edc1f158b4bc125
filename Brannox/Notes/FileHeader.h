#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <expected>

namespace Brannox {

/// The part of a note that a list needs. The creation date is kept as the stored number of
/// seconds since 1970, so a note read and written again keeps its exact bytes.
struct FileHeader
{
    QString id;
    QString title;
    double creationDate = 0;

    /// Invalid for a stored number that is no date (NaN, infinite, beyond 64-bit milliseconds).
    QDateTime creationDateTime() const;

    /// The title record (tag 1) and the date record (tag 3).
    QByteArray serialized() const;

    /// The header records of a note file, read from its first byte: later title and date
    /// records replace earlier ones, other records are skipped by their length. `now` is the
    /// date when the file holds none. Fails with "Index of bound" on a field or value that runs
    /// past the end, and on a negative skip (which would otherwise move backwards for ever).
    static std::expected<FileHeader, QString> decode(const QString& id, const QByteArray& file,
                                                     double now);

    friend bool operator==(const FileHeader&, const FileHeader&) = default;
};

} // namespace Brannox
