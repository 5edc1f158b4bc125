/*
 * Formats numbers, points and rectangles for log lines, with every coordinate going through
 * number().
 */
#include "Tirvelle/Shell/GeometryText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Tirvelle {

QString GeometryText::number(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    std::array<char, 32> buffer{};
    // Without a format argument, to_chars gives the shortest text that reads back as the same
    // double, e.g. 0.1 as "0.1".
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc())
        return QString::number(value);
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // Whole values gain ".0", so 1440 becomes "1440.0"; exponent forms such as "1e+300" stay as
    // they are.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString GeometryText::point(const QPointF& point)
{
    return u'(' + number(point.x()) + QStringLiteral(", ") + number(point.y()) + u')';
}

QString GeometryText::rect(const QRectF& rect)
{
    return u'(' + number(rect.x()) + QStringLiteral(", ") + number(rect.y()) +
           QStringLiteral(", ") + number(rect.width()) + QStringLiteral(", ") +
           number(rect.height()) + u')';
}

QString GeometryText::lastFour(const QString& text)
{
    // "ABCDEF" gives "CDEF", and "ABC" is returned whole.
    return text.size() <= 4 ? text : text.right(4);
}

} // namespace Tirvelle
