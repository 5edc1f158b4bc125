/*
 * Parses a widget colour's stored text and writes a colour back as text. WidgetColor holds either
 * a palette colour or a custom QColor. fromRaw tries three readings in order: a palette raw value,
 * then the comma form, then hexadecimal. rawValue writes a palette colour with toRaw and a custom
 * colour as hexText. correctColor brings any colour into clamped sRGB, and both isSimilar and
 * hexText go through it first.
 */
#include "Brannox/Foundation/WidgetColor.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>

namespace Brannox {

namespace {

// One part of the comma form: the whole part must be a finite decimal number, no blanks.
std::optional<double> readDecimal(QStringView part)
{
    // from_chars reads bytes, so the view is converted to UTF-8 first; the byte array must outlive
    // begin and end.
    const QByteArray bytes = part.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars takes no plus sign; the C syntax does.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    double value = 0;
    // A leading blank or trailing text fails through stop != end, so " 0.5" and "0.5x" are
    // refused; "inf" and "nan" parse but fail the finiteness test.
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (begin == end || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QColor> readComponents(QStringView text)
{
    // Parts after the fourth are ignored.
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() < 3)
        return std::nullopt;
    const auto red = readDecimal(parts[0]);
    const auto green = readDecimal(parts[1]);
    const auto blue = readDecimal(parts[2]);
    if (!red || !green || !blue)
        return std::nullopt;
    double alpha = 1.0;
    // An unreadable fourth part leaves alpha at 1 instead of failing the whole text.
    if (parts.size() > 3) {
        if (const auto value = readDecimal(parts[3]))
            alpha = std::clamp(*value, 0.0, 1.0);
    }
    // Clamped one by one: a single channel outside 0..1 would make an extended-range colour,
    // which keeps every channel in half precision.
    const auto channel = [](double value) { return float(std::clamp(value, 0.0, 1.0)); };
    // For example, "0.2,1.5,-1" gives red 0.2, green 1, blue 0 and alpha 1.
    return QColor::fromRgbF(channel(*red), channel(*green), channel(*blue), float(alpha));
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<QColor> readHexadecimal(QStringView text)
{
    QStringView digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    quint64 number = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c.unicode());
        if (digit < 0)
            return std::nullopt;
        // A 17th digit would shift bits out of 64, so more than 16 digits are refused.
        if (number > (std::numeric_limits<quint64>::max() >> 4))
            return std::nullopt;
        number = (number << 4) | quint64(digit);
    }
    const auto channel = [number](int shift) { return int((number >> shift) & 0xff); };
    // Only exactly eight digits read as RRGGBBAA; any other count takes the low 24 bits as RRGGBB,
    // so "ABC" gives red 0, green 10, blue 188.
    if (digits.size() == 8)
        return QColor(channel(24), channel(16), channel(8), channel(0));
    return QColor(channel(16), channel(8), channel(0));
}

} // namespace

WidgetColor::WidgetColor(std::variant<PaletteColor, QColor> value)
    : m_value(std::move(value))
{}

WidgetColor WidgetColor::palette(PaletteColor color)
{
    return WidgetColor(color);
}

WidgetColor WidgetColor::raw(const QColor& color)
{
    return WidgetColor(color);
}

std::optional<PaletteColor> WidgetColor::paletteColor() const
{
    if (const auto* palette = std::get_if<PaletteColor>(&m_value))
        return *palette;
    return std::nullopt;
}

QColor WidgetColor::color() const
{
    if (const auto* palette = std::get_if<PaletteColor>(&m_value))
        return platformColor(*palette);
    return std::get<QColor>(m_value);
}

QString WidgetColor::rawValue() const
{
    if (const auto* palette = std::get_if<PaletteColor>(&m_value))
        return toRaw(*palette);
    return hexText(std::get<QColor>(m_value));
}

std::optional<WidgetColor> WidgetColor::fromRaw(QStringView text)
{
    // The palette reading comes first, so a text it accepts never reaches the two colour readings.
    if (const auto palette = Brannox::fromRaw<PaletteColor>(text))
        return WidgetColor::palette(*palette);
    if (const auto color = readComponents(text))
        return WidgetColor::raw(*color);
    if (const auto color = readHexadecimal(text))
        return WidgetColor::raw(*color);
    return std::nullopt;
}

std::optional<QColor> correctColor(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    // An extended-range colour is clamped channel by channel; every other spec is converted with
    // toRgb.
    if (color.spec() == QColor::ExtendedRgb) {
        return QColor::fromRgbF(
            std::clamp(color.redF(), 0.0f, 1.0f), std::clamp(color.greenF(), 0.0f, 1.0f),
            std::clamp(color.blueF(), 0.0f, 1.0f), std::clamp(color.alphaF(), 0.0f, 1.0f));
    }
    return color.toRgb();
}

bool isSimilar(const QColor& a, const QColor& b)
{
    const auto second = correctColor(b);
    const auto first = correctColor(a);
    if (!first || !second)
        return false;
    return std::abs(first->redF() - second->redF()) < 0.1f &&
           std::abs(first->greenF() - second->greenF()) < 0.1f &&
           std::abs(first->blueF() - second->blueF()) < 0.1f;
}

QString hexText(const QColor& color)
{
    // Grey, HSV, CMYK and extended colours are written in sRGB, so they survive a round trip.
    const auto srgb = correctColor(color);
    if (!srgb)
        return {};
    const auto byte = [](float component) {
        const float scaled = std::clamp(component, 0.0f, 1.0f) * 255.0f;
        // Rounds half away from zero, so a component of 0.5 becomes 127.5 and then 128 (80).
        return std::lroundf(scaled);
    };
    return QString::asprintf("%02lX%02lX%02lX", byte(srgb->redF()), byte(srgb->greenF()),
                             byte(srgb->blueF()));
}

} // namespace Brannox
