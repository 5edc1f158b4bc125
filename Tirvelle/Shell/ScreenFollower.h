#pragma once

#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/Desktop.h"

#include <QObject>
#include <QString>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

class WidgetsScreen;

/// Keeps the widgets screen's windows in step with the connected screens and the mirroring
/// setting: re-creates the windows of a screen that comes back, removes those of a screen that
/// goes, and while "mirror on all monitors" is on gives every widget a window on every screen.
class ScreenFollower : public QObject
{
    Q_OBJECT

public:
    /// Follows `screen`'s desktop monitor and preferences; `screen` outlives it.
    explicit ScreenFollower(WidgetsScreen& screen, QObject* parent = nullptr);
    ~ScreenFollower() override;

    void handleScreenAppeared(const Screen& screen);
    /// Mirrors on screens that are gone are removed. With widgets pinned to their screen, a
    /// gone screen's widgets wait without windows; otherwise each widget shown nowhere else
    /// moves to a free cell of a remaining screen.
    void handleScreenDisappeared();
    void moveContainersFromRemoved(const Desktop& desktop);
    void showWidgetsIfNeeded(const Desktop& desktop);
    void showHiddenContainersIfNeeded(const Desktop& desktop);
    void mirror(Brannox::BaseWidget& widget, const QString& screenID);
    void mirrorAllWidgetsAtAllScreens();
    void mirrorAllWidgets(const QString& screenID);
    void unmirrorAllWidgets();

private:
    void moveFromGoneScreens(const QStringList& ids);
    /// Unpinned widgets shown nowhere because their screen is gone move to free cells of
    /// `desktop`, so that replacing every monitor leaves none off the desktop.
    void moveStrandedWidgets(const Desktop& desktop);

    WidgetsScreen& m_screen;
};

} // namespace Tirvelle
