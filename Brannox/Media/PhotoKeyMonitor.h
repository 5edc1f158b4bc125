#pragma once

#include "Brannox/Controls/WindowKeyMonitor.h"

namespace Brannox {

/// The arrow keys of a media view: while its window is the key window, Left and Right become
/// steps and are swallowed; every other key passes on.
/// Its base is named in full: QML tools find a base type only by its qualified name.
class PhotoKeyMonitor : public Brannox::WindowKeyMonitor
{
    Q_OBJECT
    QML_ELEMENT

public:
    using WindowKeyMonitor::WindowKeyMonitor;

Q_SIGNALS:
    void previousPressed();
    void nextPressed();

protected:
    bool handleKeyPress(const QKeyEvent& event) override;
};

} // namespace Brannox
