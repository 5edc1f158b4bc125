/*
 * Converts a note's header records between bytes and a FileHeader: a title record and an
 * eight-byte date record, each written as a 64-bit tag, a 64-bit length and the value. Decoding
 * walks the whole file record by record, keeping the last title and date it meets and skipping the
 * rest. Any read that runs short fails the whole header.
 */
#include "Brannox/Notes/FileHeader.h"

#include "Brannox/Foundation/BinaryReader.h"
#include "Brannox/Notes/NoteRecords.h"

#include <QStringDecoder>

#include <cmath>

namespace Brannox {

namespace {

// Decodes a title strictly: on any invalid UTF-8 the title becomes the fixed undecodable-title
// text, never a partly replaced string.
QString strictUtf8(const QByteArray& bytes)
{
    // A leading byte-order mark is part of the title, as it was written.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return NoteRecords::undecodableTitle();
    return text;
}

} // namespace

QDateTime FileHeader::creationDateTime() const
{
    // Stored numbers come from files: only those a 64-bit count of milliseconds holds convert.
    const double milliseconds = std::round(creationDate * 1000.0);
    // Just below the largest qint64 (about 9.22e18), so the cast below cannot overflow.
    constexpr double limit = 9.2e18;
    if (!std::isfinite(milliseconds) || std::abs(milliseconds) >= limit)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::UTC);
}

QByteArray FileHeader::serialized() const
{
    BinaryWriter writer;
    NoteRecords::append(writer, NoteRecords::title, title.toUtf8());
    // The date record is written by hand: its tag, a length of 8, then the double. The decoder
    // relies on those eight bytes following the length.
    writer.append(qint64(NoteRecords::creationDate));
    writer.append(qint64(sizeof(double)));
    writer.append(creationDate);
    return writer.data();
}

std::expected<FileHeader, QString> FileHeader::decode(const QString& id, const QByteArray& file,
                                                      double now)
{
    FileHeader header{id, QString(), now};
    BinaryReader reader(file);
    const auto failed = [] { return std::unexpected(NoteRecords::indexOfBound()); };
    while (!reader.isEnd()) {
        const auto tag = reader.scan<qint64>();
        // A failed tag read carries its error into the length, so either failure ends in the same
        // "Index of bound".
        const auto length = tag ? reader.scan<qint64>() : std::unexpected(tag.error());
        if (!length)
            return failed();
        switch (*tag) {
        case NoteRecords::title:
            // Zero or negative length: the title is emptied and nothing is consumed, so the next
            // record starts right after the length.
            if (*length < 1) {
                header.title.clear();
            } else {
                const auto bytes = reader.scanByteArray(*length);
                if (!bytes)
                    return failed();
                header.title = strictUtf8(*bytes);
            }
            break;
        case NoteRecords::creationDate: {
            // The date is the next eight bytes whatever the length says.
            const auto date = reader.scan<double>();
            if (!date)
                return failed();
            header.creationDate = *date;
            break;
        }
        default:
            // Unknown tags are skipped by their stated length. A skip the reader refuses, such as
            // one past the end, fails the decode rather than stopping early.
            if (!reader.skipBytes(*length))
                return failed();
        }
    }
    return header;
}

} // namespace Brannox
