/*
 * Reads bounds-checked values from a byte array whose positions start at a chosen first index.
 * Every read checks its range with holds, which accepts only ranges inside firstIndex up to but
 * not including endIndex. take and skipSized move the one shared offset: take leaves it unchanged
 * on failure, but scanByteArray and skipSized can leave it moved.
 */
#include "Brannox/Foundation/BinaryReader.h"

namespace Brannox {

QString BinaryReader::Error::description() const
{
    if (m_kind == Kind::format)
        return QStringLiteral("Format Error: ") + m_text;
    return QStringLiteral("Index of bound");
}

BinaryReader::BinaryReader(const QByteArray& data, qint64 firstIndex)
    : m_data(data)
    , m_firstIndex(firstIndex)
    , m_offset(firstIndex)
{}

bool BinaryReader::holds(qint64 start, qint64 end) const
{
    return start >= m_firstIndex && start <= end && end < endIndex();
}

BinaryReader::Result<const char*> BinaryReader::take(qint64 size)
{
    qint64 last = 0;
    // Example: first index 100, four bytes, offset 102. Size 2 gives last 103 and succeeds, moving
    // the offset to 104. Size 3 gives last 104, which is past index 103, so it fails with the
    // offset still at 102.
    if (size < 1 || __builtin_add_overflow(m_offset, size - 1, &last) || !holds(m_offset, last))
        return std::unexpected(Error::indexOfBound());
    const char* bytes = m_data.constData() + (m_offset - m_firstIndex);
    m_offset = last + 1;
    return bytes;
}

BinaryReader::Result<quint8> BinaryReader::scanByte()
{
    const auto byte = take(1);
    if (!byte)
        return std::unexpected(byte.error());
    return quint8(**byte);
}

BinaryReader::Result<QByteArray> BinaryReader::scanByteArray(qint64 count)
{
    if (count < 1)
        return QByteArray();
    // Byte by byte as a scan would go: what lies before the end is consumed on failure.
    const qint64 available = std::clamp<qint64>(byteRemains(), 0, count);
    QByteArray bytes;
    // After a skip past the end, byteRemains is negative and clamps to 0, so nothing is copied.
    if (available > 0)
        bytes = m_data.mid(m_offset - m_firstIndex, available);
    m_offset += available;
    // With 3 bytes left and a count of 5, the offset moves by 3 and the call still fails.
    if (available < count)
        return std::unexpected(Error::indexOfBound());
    return bytes;
}

BinaryReader::Result<void> BinaryReader::skipSized(qint64 count, qint64 size)
{
    qint64 length = 0;
    qint64 moved = 0;
    if (count < 0 || __builtin_mul_overflow(count, size, &length) ||
        __builtin_add_overflow(m_offset, length, &moved))
        return std::unexpected(Error::indexOfBound());
    m_offset = moved;
    if (m_offset > endIndex())
        return std::unexpected(Error::indexOfBound());
    return {};
}

} // namespace Brannox
