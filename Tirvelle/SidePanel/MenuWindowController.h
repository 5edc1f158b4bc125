#pragma once

#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/SidePanel/MenuContext.h"

#include "Brannox/Foundation/Clock.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QVariantAnimation;

namespace Brannox {
class CompositingManager;
}

namespace Tirvelle {

class PointerPressMonitor;

/// The side panel: a frameless window above other windows, on every virtual desktop and out of
/// the task bar, that slides in from the right edge of the screen under the mouse and out again
/// on a press anywhere outside it. Made once and kept; closing hides the window, the content and
/// the catalogue stay.
class MenuWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr int openDelayMs = 50;
    static constexpr int slideMs = 250;
    static constexpr int resizeMs = 500;

    struct Environment
    {
        MenuContext::Environment content;
        /// The engine that makes the previews' views; the controller makes its own without.
        QQmlEngine* engine = nullptr;
        /// Presses outside the application; without it only a toggle closes the panel.
        PointerPressMonitor* pointerPresses = nullptr;
        /// Where the tray with the application's icon stands (native pixels), when known.
        std::function<std::optional<QRect>()> trayArea;
    };

    explicit MenuWindowController(Environment environment, QObject* parent = nullptr);
    ~MenuWindowController() override;

    /// From the end of an opening slide to the end of the following closing slide.
    bool isOpen() const { return m_isOpen; }
    bool isAnimating() const { return m_isAnimating; }
    QQuickWindow* window() const { return m_window.get(); }
    MenuContext& context() const { return *m_context; }
    /// The content's root item (`MenuView`); none when it could not be made.
    QQuickItem* contentItem() const { return m_content.get(); }

    /// Slides in after a short wait; nothing when open, opening or animating.
    void openMenu();
    /// Slides out; nothing unless open and still.
    void closeMenu();
    /// `closeMenu()` when open, else `openMenu()`.
    void toggle();

    double menuWidth() const { return m_context->menuWidth(); }
    /// The panel's frame (desktop coordinates) on `screen`'s visible frame, open or closed to
    /// its right edge, as high as the visible frame less the edge where `tray` (desktop
    /// coordinates) stands in the panel's way; the zero rectangle without a screen.
    static QRectF menuFrame(const std::optional<Screen>& screen, bool open, double width,
                            const std::optional<QRectF>& tray = std::nullopt);

Q_SIGNALS:
    /// An opening slide finished.
    void opened();
    /// A closing slide finished.
    void closed();

private:
    QRectF frameUnderMouse(bool open) const;
    void slideIn();
    void animateFrame(const QRectF& frame, int durationMs, std::function<void()> completion);
    void setFrame(const QRectF& frame);
    void pointerPressed(const QList<WId>& windows, quint64 time);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void gridStyleChanged();

    Environment m_env;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    std::unique_ptr<MenuContext> m_context;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_content;
    std::unique_ptr<QVariantAnimation> m_animation;
    std::unique_ptr<Brannox::ClockTimer> m_openTimer;
    bool m_isOpen = false;
    bool m_isAnimating = false;
    /// The window system's time of the last press inside one of the application's windows.
    quint64 m_ownPressTime = 0;
};

} // namespace Tirvelle
