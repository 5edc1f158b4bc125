/*
 * Builds a little-endian byte buffer. Each scalar passes through a stack buffer of exactly its
 * size, so the bytes are what BinaryReader::scan reads back.
 */
#pragma once

#include "Brannox/Foundation/BinaryReader.h"

#include <span>

namespace Brannox {

/// Appends values in the layout `BinaryReader` reads: little-endian, each exactly its size.
class BinaryWriter
{
public:
    explicit BinaryWriter(QByteArray data = {})
        : m_data(std::move(data))
    {}

    const QByteArray& data() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }

    template<BinaryScalar T>
    void append(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        m_data.append(bytes, qsizetype(sizeof(T)));
    }

    void append(QByteArrayView bytes) { m_data.append(bytes); }

    template<BinaryScalar T>
    void appendContentsOf(std::span<const T> values)
    {
        // Values follow one another with no count before them, so a reader must know the count, as
        // scanArray(count) expects.
        for (const T value : values)
            append(value);
    }

private:
    QByteArray m_data;
};

} // namespace Brannox
