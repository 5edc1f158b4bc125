#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

namespace Tirvelle {

/// The text forms of numbers, points and rectangles in log lines: "(15.0, 861.85)",
/// "(0.0, 0.0, 1440.0, 900.0)", and the last four characters that stand for an identifier.
class GeometryText
{
public:
    /// The shortest decimal text that reads back as the same number, with ".0" when whole.
    static QString number(double value);
    static QString point(const QPointF& point);
    static QString rect(const QRectF& rect);
    /// The last four characters, or the whole text when shorter.
    static QString lastFour(const QString& text);
};

} // namespace Tirvelle
