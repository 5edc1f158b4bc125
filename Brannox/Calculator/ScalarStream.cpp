/*
 * Converts between UTF-8 text and Unicode scalar values, and moves the stream's read position.
 * decode turns each well-formed sequence into one scalar and each byte it cannot accept into
 * U+FFFD. append and encode write scalars back as UTF-8, and skip consumes a scalar only when it
 * is the expected one.
 */
#include "Brannox/Calculator/ScalarStream.h"

namespace Brannox {

std::u32string ScalarStream::decode(std::string_view text)
{
    std::u32string scalars;
    // Each byte gives at most one scalar, so the byte count is an upper bound on the result's
    // size.
    scalars.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            scalars += char32_t(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t scalar = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            // For C3 A9, the lead gives 0x03 and the continuation gives 0x29, so 0x03 << 6 | 0x29
            // = 0xE9, which is U+00E9.
            length = 2, scalar = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, scalar = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, scalar = lead & 0x07, minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = text[i + k];
            valid = (next & 0xC0) == 0x80;
            scalar = scalar << 6 | (next & 0x3F);
        }
        // The per-length minimum rejects overlong forms such as C0 80, and the other tests reject
        // surrogates and values past U+10FFFF.
        valid = valid && scalar >= minimum && scalar < 0x110000 &&
                !(scalar >= 0xD800 && scalar <= 0xDFFF);
        if (valid) {
            scalars += scalar;
            i += length;
        } else {
            scalars += char32_t(0xFFFD);
            // Resuming at the very next byte means a cut-off sequence does not swallow a following
            // ASCII character, while stray continuation bytes each become their own U+FFFD.
            ++i;
        }
    }
    return scalars;
}

void ScalarStream::append(std::string& text, char32_t scalar)
{
    if (scalar < 0x80) {
        text += char(scalar);
    } else if (scalar < 0x800) {
        text += char(0xC0 | scalar >> 6);
        text += char(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        text += char(0xE0 | scalar >> 12);
        text += char(0x80 | (scalar >> 6 & 0x3F));
        text += char(0x80 | (scalar & 0x3F));
    } else {
        text += char(0xF0 | scalar >> 18);
        text += char(0x80 | (scalar >> 12 & 0x3F));
        text += char(0x80 | (scalar >> 6 & 0x3F));
        text += char(0x80 | (scalar & 0x3F));
    }
}

std::string ScalarStream::encode(std::u32string_view scalars)
{
    std::string text;
    // Each scalar takes at least one byte, so this is a lower bound on the output size.
    text.reserve(scalars.size());
    for (char32_t scalar : scalars)
        append(text, scalar);
    return text;
}

bool ScalarStream::skip(char32_t scalar)
{
    // nextIs is false at the end, so skip never moves past the last scalar.
    if (!nextIs(scalar))
        return false;
    ++m_position;
    return true;
}

} // namespace Brannox
