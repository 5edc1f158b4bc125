#pragma once

#include <string>
#include <string_view>

namespace Brannox {

/// Expression text as Unicode scalar values with a read position; everything before the
/// position is consumed. Text comes in and goes out as UTF-8; a malformed byte reads as
/// U+FFFD.
class ScalarStream
{
public:
    ScalarStream() = default;
    explicit ScalarStream(std::string_view text)
        : m_scalars(decode(text))
    {}
    explicit ScalarStream(std::u32string scalars)
        : m_scalars(std::move(scalars))
    {}

    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view scalars);
    static void append(std::string& text, char32_t scalar);

    size_t position() const { return m_position; }
    void setPosition(size_t position) { m_position = position; }
    bool atEnd() const { return m_position >= m_scalars.size(); }
    /// The next scalar, or 0 at the end (callers test atEnd() where NUL matters).
    char32_t peek(size_t ahead = 0) const
    {
        return m_position + ahead < m_scalars.size() ? m_scalars[m_position + ahead] : 0;
    }
    bool nextIs(char32_t scalar) const { return !atEnd() && m_scalars[m_position] == scalar; }
    void advance(size_t count = 1) { m_position += count; }
    /// Consumes the next scalar when it is `scalar`.
    bool skip(char32_t scalar);

    const std::u32string& scalars() const { return m_scalars; }
    std::u32string_view consumed() const { return {m_scalars.data(), m_position}; }
    std::u32string_view remaining() const
    {
        return std::u32string_view(m_scalars).substr(m_position);
    }
    /// The scalars from `from` up to the position, as UTF-8.
    std::string textFrom(size_t from) const
    {
        return encode(std::u32string_view(m_scalars).substr(from, m_position - from));
    }

private:
    std::u32string m_scalars;
    size_t m_position = 0;
};

} // namespace Brannox
