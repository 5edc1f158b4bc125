#include "Tirvelle/SidePanel/MenuWindowController.h"

#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Platform/PointerPressMonitor.h"
#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/Screens.h"
#include "Tirvelle/SidePanel/MenuVisibility.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace Tirvelle {

namespace {

const QUrl kContentUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/SidePanel/MenuView.qml"));

QRect roundedNative(const QRectF& native)
{
    // X windows are at least one pixel wide; the closed panel is hidden anyway.
    return {qRound(native.x()), qRound(native.y()), std::max(1, int(std::lround(native.width()))),
            std::max(1, int(std::lround(native.height())))};
}

// The window system stamps a press's raw copy and the copy a window gets apart, by a few
// milliseconds on a busy machine: within this much they are one press.
constexpr quint64 kPressStampSlackMs = 250;

bool isOwnWindow(WId id)
{
    const auto windows = QGuiApplication::allWindows();
    return std::ranges::any_of(
        windows, [id](const QWindow* window) { return window->handle() && window->winId() == id; });
}

} // namespace

MenuWindowController::MenuWindowController(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (!m_env.engine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_ownEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_env.engine = m_ownEngine.get();
    }
    m_context = std::make_unique<MenuContext>(m_env.content);

    m_window = std::make_unique<QQuickWindow>();
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->setTitle(QStringLiteral("Side Panel"));
    m_window->setObjectName(QStringLiteral("SidePanel"));
    // Opening the panel leaves the keyboard with the window the user works in.
    m_window->setProperty("_q_showWithoutActivating", true);
    if (m_env.content.translucent) {
        QSurfaceFormat format = m_window->format();
        format.setAlphaBufferSize(8);
        m_window->setFormat(format);
        m_window->setColor(Qt::transparent);
    }

    QQmlComponent component(m_env.engine, kContentUrl);
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("menu"), QVariant::fromValue(m_context.get())}});
    m_content.reset(qobject_cast<QQuickItem*>(made));
    if (m_content) {
        QQmlEngine::setObjectOwnership(m_content.get(), QQmlEngine::CppOwnership);
        m_content->setParentItem(m_window->contentItem());
        m_content->setHeight(m_window->height());
        connect(m_window.get(), &QWindow::heightChanged, m_content.get(),
                [this](int height) { m_content->setHeight(height); });
    } else {
        delete made;
        Brannox::Sherlog::error(QStringLiteral("The side panel could not be made: ") +
                                component.errorString());
    }

    // Every window's presses: a popover's, a widget's, the panel's own.
    qGuiApp->installEventFilter(this);
    if (m_env.pointerPresses)
        connect(m_env.pointerPresses, &PointerPressMonitor::pressed, this,
                &MenuWindowController::pointerPressed);
    connect(&m_env.content.preferences, &Preferences::screenGridStyleChanged, this,
            &MenuWindowController::gridStyleChanged);
}

MenuWindowController::~MenuWindowController()
{
    qGuiApp->removeEventFilter(this);
    if (m_animation)
        m_animation->stop();
    if (m_env.pointerPresses)
        m_env.pointerPresses->setWatching(false);
    m_content.reset();
}

QRectF MenuWindowController::menuFrame(const std::optional<Screen>& screen, bool open, double width,
                                       const std::optional<QRectF>& tray)
{
    if (!screen)
        return {};
    // The visible frame, not the whole screen: a panel along an edge often holds the tray
    // icon that closes the side panel again. A tray that reserves no room (no strut) stands
    // inside it; the panel then leaves the tray's edge free. Desktop coordinates grow upwards.
    QRectF visible = screen->visibleFrame;
    const QRectF column(visible.right() - width, visible.top(), width, visible.height());
    if (tray && tray->intersects(column)) {
        if (tray->center().y() < visible.center().y())
            visible.setTop(std::min(tray->bottom(), visible.bottom()));
        else
            visible.setBottom(std::max(tray->top(), visible.top()));
    }
    if (open)
        return {visible.right() - width, visible.top(), width, visible.height()};
    return {visible.right() - 1, visible.top(), 0, visible.height()};
}

QRectF MenuWindowController::frameUnderMouse(bool open) const
{
    DesktopServer* server = m_env.content.server;
    if (!server)
        return {};
    std::optional<QRectF> tray;
    if (m_env.trayArea) {
        if (const auto area = m_env.trayArea())
            tray = server->coordinates().fromNative(QRectF(*area));
    }
    return menuFrame(Screens(*server).screenUnderMouse(), open, menuWidth(), tray);
}

void MenuWindowController::toggle()
{
    if (m_isOpen)
        closeMenu();
    else
        openMenu();
}

void MenuWindowController::openMenu()
{
    // A second request during the wait would slide in twice.
    if (m_isOpen || m_isAnimating || m_openTimer)
        return;
    m_openTimer =
        Brannox::Clock::shared().startSingleShot(std::chrono::milliseconds(openDelayMs), [this] {
            m_openTimer.reset();
            slideIn();
        });
}

void MenuWindowController::slideIn()
{
    m_isAnimating = true;
    setFrame(frameUnderMouse(false));
    if (DesktopServer* server = m_env.content.server; server && !m_window->isVisible()) {
        const WId id = m_window->winId();
        (void)server->setWindowLayer(id, WindowLayer::Above);
        (void)server->setWindowOnAllDesktops(id, true);
        (void)server->setWindowSkipsTaskbarAndPager(id, true);
    }
    m_window->show();
    m_window->raise();
    if (m_env.pointerPresses)
        m_env.pointerPresses->setWatching(true);
    m_context->menuVisibility()->setHidden(false);
    m_context->menuVisibility()->setWillBeHidden(false);
    animateFrame(frameUnderMouse(true), slideMs, [this] {
        m_isOpen = true;
        logAnalyticsEvent(AnalyticsEvent::activeWindow(QStringLiteral("Menu")));
        Q_EMIT opened();
    });
}

void MenuWindowController::closeMenu()
{
    if (!m_isOpen || m_isAnimating)
        return;
    m_context->menuVisibility()->setWillBeHidden(true);
    animateFrame(frameUnderMouse(false), slideMs, [this] {
        m_isOpen = false;
        m_context->menuVisibility()->setHidden(true);
        m_window->hide();
        if (m_env.pointerPresses)
            m_env.pointerPresses->setWatching(false);
        Q_EMIT closed();
    });
}

void MenuWindowController::animateFrame(const QRectF& frame, int durationMs,
                                        std::function<void()> completion)
{
    m_isAnimating = true;
    if (m_animation)
        m_animation->stop();
    m_animation = std::make_unique<QVariantAnimation>();
    DesktopServer* server = m_env.content.server;
    const QRectF from =
        server ? server->coordinates().fromNative(QRectF(m_window->geometry())) : QRectF();
    m_animation->setStartValue(from);
    m_animation->setEndValue(frame);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation.get(), &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFrame(value.toRectF()); });
    connect(m_animation.get(), &QVariantAnimation::finished, this,
            [this, frame, completion = std::move(completion)] {
                setFrame(frame);
                m_isAnimating = false;
                if (completion)
                    completion();
            });
    m_animation->start();
}

void MenuWindowController::setFrame(const QRectF& frame)
{
    if (DesktopServer* server = m_env.content.server)
        m_window->setGeometry(roundedNative(server->coordinates().toNative(frame)));
}

void MenuWindowController::pointerPressed(const QList<WId>& windows, quint64 time)
{
    if (std::ranges::any_of(windows, isOwnWindow))
        return;
    // The windows are those under the pointer when the press was read: on a busy machine the
    // window it went down on can be gone by then (a popover's "Delete" took the popover and the
    // widget with it) or left (a drag out of the panel). The window's own copy of the press,
    // which may still wait in the toolkit's queue, tells where it went down.
    QTimer::singleShot(0, this, [this, time] {
        QGuiApplication::sync();
        const quint64 skew = std::max(time, m_ownPressTime) - std::min(time, m_ownPressTime);
        if (time != 0 && m_ownPressTime != 0 && skew <= kPressStampSlackMs)
            return;
        closeMenu();
    });
}

bool MenuWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A press inside one of our windows; one that a pointer grab brings to a popover from
    // elsewhere on the desktop is no press on it.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* window = qobject_cast<QWindow*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (window && QRectF(QPointF(), window->size()).contains(press->position()))
            m_ownPressTime = press->timestamp();
    }
    return QObject::eventFilter(watched, event);
}

void MenuWindowController::gridStyleChanged()
{
    if (m_isOpen)
        animateFrame(frameUnderMouse(true), resizeMs, {});
}

} // namespace Tirvelle
