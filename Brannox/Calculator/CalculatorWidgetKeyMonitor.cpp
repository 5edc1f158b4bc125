#include "Brannox/Calculator/CalculatorWidgetKeyMonitor.h"

#include <QKeyEvent>

namespace Brannox {

namespace {

// X keysyms: X11 gives the keypad's 5 with Num Lock off (KP_Begin) as Qt::Key_Clear too.
constexpr quint32 xkClear = 0xff0b;

} // namespace

QString CalculatorWidgetKeyMonitor::keyFor(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    switch (key) {
    case Qt::Key_Period:
        return QStringLiteral(".");
    case Qt::Key_Plus:
        return QStringLiteral("+");
    case Qt::Key_Minus:
        return QStringLiteral("-");
    case Qt::Key_Percent:
        return QStringLiteral("%");
    case Qt::Key_ParenLeft:
        return QStringLiteral("(");
    case Qt::Key_ParenRight:
        return QStringLiteral(")");
    case Qt::Key_Equal:
        return QStringLiteral("=");
    case Qt::Key_Asterisk:
        return QStringLiteral("×");
    case Qt::Key_Slash:
        return QStringLiteral("÷");
    case Qt::Key_Backspace:
        return QStringLiteral("⌫");
    case Qt::Key_Comma:
        return QStringLiteral(".");
    case Qt::Key_Clear:
        // Only the Clear key itself; events made without a native key count as it.
        return event.nativeVirtualKey() == xkClear || event.nativeVirtualKey() == 0
                   ? QStringLiteral("x")
                   : QString();
    // The keypad's Enter is not Return and stays unused.
    case Qt::Key_Return:
        return QStringLiteral("=");
    case Qt::Key_C:
        // Only a lower-case "c": Shift or Caps Lock give "C", which is not used.
        return event.text() == u"c" ? QStringLiteral("x") : QString();
    default:
        return {};
    }
}

bool CalculatorWidgetKeyMonitor::handleKeyPress(const QKeyEvent& event)
{
    const QString key = keyFor(event);
    if (key.isEmpty())
        return false;
    Q_EMIT keyPressed(key);
    return true;
}

} // namespace Brannox
