#pragma once

#include "Brannox/Controls/WindowKeyMonitor.h"

#include <QString>

namespace Brannox {

/// The calculator view's keyboard: while its window is the key window, the keys the calculator
/// knows become its keys and are swallowed; everything else passes on.
/// Its base is named in full: QML tools find a base type only by its qualified name.
class CalculatorWidgetKeyMonitor : public Brannox::WindowKeyMonitor
{
    Q_OBJECT
    QML_ELEMENT

public:
    using WindowKeyMonitor::WindowKeyMonitor;

    /// The calculator key of a key press, or an empty text when the calculator does not use it.
    /// By key, not by text: X11 sends U+007F for Delete and U+0008 for Backspace.
    static QString keyFor(const QKeyEvent& event);

Q_SIGNALS:
    /// A used key press, as the calculator's key.
    void keyPressed(const QString& key);

protected:
    bool handleKeyPress(const QKeyEvent& event) override;
};

} // namespace Brannox
