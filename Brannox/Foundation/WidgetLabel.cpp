#include "Brannox/Foundation/WidgetLabel.h"

#include <QTextBoundaryFinder>

namespace Brannox {

QString WidgetLabel::shown(const QString& label)
{
    if (label.size() <= kMaximumLength)
        return label;
    // Never half a character: an emoji or an accent cut in two shows as a box.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, label);
    finder.setPosition(kMaximumLength);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return label.left(std::max<qsizetype>(0, finder.position()));
}

} // namespace Brannox
