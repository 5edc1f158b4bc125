#pragma once

#include "Brannox/Notes/FileHeader.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace Brannox {

/// A whole note: its header and its content (the rich text's archive, opaque here).
///
/// A note file is a sequence of records and nothing else: a signed 64-bit tag, a signed 64-bit
/// length n (both little-endian) and n bytes of value. Tag 1 is the title in UTF-8, tag 3 the
/// creation date (a little-endian double, seconds since 1970), tag 2 the content; the writer
/// emits them in the order 1, 3, 2.
struct NoteDocument
{
    FileHeader header;
    QByteArray content;
    /// The file the document was read from; empty for one not yet written.
    QString path;

    /// The header's records followed by the content record.
    QByteArray serialized() const;

    /// The first content record of a note file: "Format Error" when there is none, "Index of
    /// bound" when a field, value or skip runs past the end or a skip is negative.
    static std::expected<QByteArray, QString> decodeContent(const QByteArray& file);

    /// Both passes over a file.
    static std::expected<NoteDocument, QString> decode(const QString& id, const QByteArray& file,
                                                       double now);
};

} // namespace Brannox
