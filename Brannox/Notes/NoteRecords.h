#pragma once

#include "Brannox/Foundation/BinaryWriter.h"

#include <QByteArray>
#include <QString>

namespace Brannox {

/// The tags and texts of the note file's records, shared by its two reading passes.
namespace NoteRecords {

enum Tag : qint64
{
    title = 1,
    content = 2,
    creationDate = 3,
};

inline void append(BinaryWriter& writer, Tag tag, QByteArrayView value)
{
    writer.append(qint64(tag));
    writer.append(qint64(value.size()));
    writer.append(value);
}

inline QString indexOfBound()
{
    return QStringLiteral("Index of bound");
}

inline QString formatError()
{
    return QStringLiteral("Format Error");
}

/// What a title that is not UTF-8 reads as.
inline QString undecodableTitle()
{
    return QStringLiteral("Error");
}

} // namespace NoteRecords

} // namespace Brannox
