#pragma once

#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/WidgetWindowEnvironment.h"
#include "Tirvelle/Shell/WidgetWindowLayout.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/WidgetWindow.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQuickItem;
class QVariantAnimation;

namespace Brannox {
class BaseWidget;
class PopoverWindow;
class WindowFocusStatus;
} // namespace Brannox

namespace Tirvelle {

class WidgetQuickWindow;

/// The desktop window of one widget on one screen: its main placement or a mirror. Places the
/// window from the widget's stored position, snaps it to the grid, stores where the user drops
/// it (or moves the widget to the screen it was dropped on), opens the options popover, and
/// follows the widget's size and pinning and the desktop settings.
///
/// The window is 20 px taller than the widget's footprint: the strip above the widget holds only
/// the hover overlay's dots. Frames are in desktop coordinates (y up).
class WidgetWindowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the widgets screen")

public:
    /// Extra height above the widget for the overlay's dots.
    static constexpr double overlayStrip = WidgetWindowLayout::overlayStrip;
    /// A window closer than this to its stored origin stands where it was stored.
    static constexpr double originTolerance = 0.5;
    /// Delay between a mouse-up and the snap it starts.
    static constexpr int snapDelayMs = 100;
    static constexpr int slideMs = 400;
    static constexpr int hoverFocusDelayMs = 300;

    /// `animationStarts`: a point the window slides from to its place.
    WidgetWindowController(Brannox::BaseWidget& widget, QString screenID,
                           std::optional<QPointF> animationStarts, WidgetWindowEnvironment env,
                           QObject* parent = nullptr);
    ~WidgetWindowController() override;

    Brannox::BaseWidget& widget() const;
    const QString& screenID() const { return m_screenID; }
    WidgetQuickWindow* window() const { return m_window.get(); }
    /// The focus status the window's views read.
    Brannox::WindowFocusStatus* focusStatus() const { return m_focusStatus.get(); }
    /// The window's frame in desktop coordinates, as placed (not rounded to pixels).
    QRectF frame() const { return m_frame; }
    bool isVisible() const;

    /// Maps the window without taking focus, its desktop state set first.
    void showWindow();
    /// Unmaps the window; the controller stays usable.
    void close();

    /// Places the window from `widgetWindow`'s position on this controller's screen.
    void updateWindowFrame(const Brannox::WidgetWindow& widgetWindow, bool snapToGrid,
                           bool animation = true);
    /// Stores where the window stands now.
    void saveWidgetPosition();
    /// Stores the place a window still to snap or sliding is going to: a quit or a lost display
    /// right after an add or a drop keeps that place. Runs no animation, timer or posted call
    /// and leaves the window where it stands (the end of a lost display runs after Qt's
    /// animation timers are gone).
    void finishMoving();
    void toggleOptionsPopover();
    bool isOptionsPopoverOpen() const { return m_popover != nullptr; }
    /// Whether some widget's options popover is open.
    static bool isOptionsPopoverShown();

    /// The window layer asked of the desktop for this window: true above, false below.
    bool isRaisedAbove() const { return m_raised; }
    /// Puts the window above ordinary windows (true) or back below them.
    void setRaisedAbove(bool raised);

    /// The size of the widget's footprint under the grid style in force.
    static QSizeF widgetFrameSize(const Brannox::WidgetWindow& widgetWindow,
                                  const Preferences& preferences);
    /// The window's origin relative to its screen's frame.
    static QPointF relativeOrigin(const QRectF& frame, const Screen& screen);

    /// "Container [Origin: (x, y) Screen [...] Widget...]".
    QString description() const;

    /// The screen holding most of the window, read now.
    std::optional<Screen> windowScreen() const;
    QPoint windowPosition() const;

    /// Called by the hover overlay.
    Q_INVOKABLE void hoverChanged(bool hovered);
    Q_INVOKABLE void optionsButtonPressed() { toggleOptionsPopover(); }

Q_SIGNALS:
    /// A frame update or a snap finished moving the window.
    void frameSettled();

private:
    void setUpContent(bool animated);
    void applyState();
    void setFrame(const QRectF& frame);
    void syncFrameFromWindow();
    void publishOrigin();
    /// The frame in the window system's pixels, where this controller puts the window.
    QRect nativeFrame() const;
    void applyMask();
    void dragEnded(Qt::KeyboardModifiers modifiers, QPointF releasePosition, bool movedWindow);
    /// The screen a drop was made on (the one under the pointer without it) and the cell
    /// nearest the window there; none off every grid. Takes the drop point.
    std::optional<std::pair<std::optional<QString>, QPointF>> takeSnapCell();
    void snapToNearestCell();
    /// Stores the frame's place; a window on another screen while every monitor mirrors
    /// slides back home when `slideBack`, else the stored place stays.
    void storeFrame(bool slideBack);
    void animateTo(const QRectF& target, std::function<void()> done);
    void focusWindowIfNeeded();
    void repositionOptionsPopover();
    void popoverDidClose();
    void widgetWindowChanged();
    std::optional<QPointF> nearestGridOrigin(const Screen& screen, const QPointF& origin) const;

    QPointer<Brannox::BaseWidget> m_widget;
    QString m_screenID;
    /// The screen whose grid placed the window last; none once the user moves it freely.
    std::optional<QString> m_gridScreenID;
    WidgetWindowEnvironment m_env;
    std::unique_ptr<WidgetQuickWindow> m_window;
    /// Whether the window is key, for the views it hosts; outlives the content.
    std::unique_ptr<Brannox::WindowFocusStatus> m_focusStatus;
    std::unique_ptr<WidgetWindowLayout> m_content;
    std::unique_ptr<QQuickItem> m_widgetView;
    std::unique_ptr<Brannox::PopoverWindow> m_popover;
    std::unique_ptr<QVariantAnimation> m_animation;
    std::unique_ptr<Brannox::ClockTimer> m_hoverTimer;
    QRectF m_frame;
    Brannox::WidgetWindow m_lastWindow;
    bool m_raised = false;
    bool m_snapPending = false;
    /// Placed where stored, not snapped: the grid it was laid on is unknown.
    bool m_keptStoredPlace = false;
    /// Where the pointer released the window, until the snap it starts has run.
    std::optional<QPointF> m_dropPoint;
    bool m_onAllDesktops = false;
};

} // namespace Tirvelle
