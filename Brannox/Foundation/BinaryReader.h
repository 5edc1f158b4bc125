#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <expected>
#include <type_traits>

namespace Brannox {

/// Fixed-size values the reader and writer take: integers and floating-point numbers, stored
/// little-endian in exactly their own size. Records are read field by field.
template<typename T>
concept BinaryScalar = (std::is_integral_v<T> ||
                        std::is_floating_point_v<T>)&&!std::is_same_v<T, bool>;

/// Takes fixed-size values out of bytes one after another, failing instead of reading past
/// either end. Offsets count from `firstIndex`, so a reader over a slice can keep the
/// numbering of the whole. Counts read out of the data never allocate beyond what remains.
class BinaryReader
{
public:
    class Error
    {
    public:
        enum class Kind
        {
            format,
            indexOfBound,
        };

        /// For parsers built on the reader: content that is present but wrong.
        static Error format(const QString& text) { return Error(Kind::format, text); }
        static Error indexOfBound() { return Error(Kind::indexOfBound, {}); }

        Kind kind() const { return m_kind; }
        /// "Format Error: <text>" or "Index of bound".
        QString description() const;

        friend bool operator==(const Error&, const Error&) = default;

    private:
        Error(Kind kind, const QString& text)
            : m_kind(kind)
            , m_text(text)
        {}

        Kind m_kind;
        QString m_text;
    };

    template<typename T>
    using Result = std::expected<T, Error>;

    explicit BinaryReader(const QByteArray& data, qint64 firstIndex = 0);

    qint64 offset() const { return m_offset; }
    const QByteArray& data() const { return m_data; }
    qint64 firstIndex() const { return m_firstIndex; }
    qint64 endIndex() const { return m_firstIndex + m_data.size(); }
    bool isEnd() const { return m_offset == endIndex(); }
    /// Negative after a skip past the end.
    qint64 byteRemains() const { return endIndex() - m_offset; }

    template<BinaryScalar T>
    Result<T> scan()
    {
        const auto bytes = take(qint64(sizeof(T)));
        if (!bytes)
            return std::unexpected(bytes.error());
        return qFromLittleEndian<T>(*bytes);
    }

    Result<quint8> scanByte();

    /// A count below 1 reads nothing. On a failure the values read before it stay consumed.
    template<BinaryScalar T>
    Result<QList<T>> scanArray(qint64 count)
    {
        QList<T> values;
        if (count < 1)
            return values;
        values.reserve(qsizetype(
            std::min<qint64>(count, std::max<qint64>(byteRemains(), 0) / qint64(sizeof(T)))));
        for (qint64 i = 0; i < count; ++i) {
            auto value = scan<T>();
            if (!value)
                return std::unexpected(value.error());
            values.append(*value);
        }
        return values;
    }

    Result<QByteArray> scanByteArray(qint64 count);

    /// Moves past `count` values. A negative count, or a size that overflows, fails and
    /// leaves the offset. Past the end it fails too, and the offset stays moved, so every
    /// later read fails as well; ending exactly at the end is fine.
    template<BinaryScalar T>
    Result<void> skip(qint64 count)
    {
        return skipSized(count, qint64(sizeof(T)));
    }
    Result<void> skipBytes(qint64 count) { return skip<quint8>(count); }
    Result<void> skipByte() { return skip<quint8>(1); }

    /// The value at the start of the bytes `start` to `end` (both included), without moving.
    /// The range must lie inside the data and hold the whole value.
    template<BinaryScalar T>
    Result<T> unsafeScanData(qint64 start, qint64 end) const
    {
        if (!holds(start, end) || end - start + 1 < qint64(sizeof(T)))
            return std::unexpected(Error::indexOfBound());
        return qFromLittleEndian<T>(m_data.constData() + (start - m_firstIndex));
    }

private:
    /// The next `size` bytes, moving past them; the offset stays on failure.
    Result<const char*> take(qint64 size);
    Result<void> skipSized(qint64 count, qint64 size);
    bool holds(qint64 start, qint64 end) const;

    QByteArray m_data;
    qint64 m_firstIndex;
    qint64 m_offset;
};

} // namespace Brannox
