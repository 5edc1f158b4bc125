#include "Tirvelle/Shell/WidgetWindowController.h"

#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/EventModifiers.h"
#include "Tirvelle/Shell/GeometryText.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/ScreenGrid.h"
#include "Tirvelle/Shell/WidgetDescriptions.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowLayout.h"

#include "Brannox/Controls/PopoverWindow.h"
#include "Brannox/Controls/WindowFocusStatus.h"
#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/CompositingManager.h"
#include "Brannox/Foundation/Sherlog.h"

#include <QLineF>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>
#include <QVariantAnimation>

namespace Tirvelle {

namespace {

const QString kControllerFile = QStringLiteral("Tirvelle/WidgetWindowController");
const QString kUpdateFrame =
    QStringLiteral("updateWindowFrame(widgetWindow:snapToGrid:animation:)");
const QUrl kContentUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Shell/WidgetWindowContent.qml"));
const QUrl kPopoverUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Options/OptionsPopover.qml"));
constexpr int kSnapSlideMs = 150;

bool optionsPopoverShown = false;

GridMetrics windowMetricsOf(ScreenGridStyle style)
{
    return style == ScreenGridStyle::sonoma ? GridMetrics::sonoma() : GridMetrics::tirvelle();
}

GridMetrics windowMetricsOf(const Preferences& preferences)
{
    return windowMetricsOf(preferences.screenGridStyle());
}

QRect roundedNative(const QRectF& native)
{
    return {qRound(native.x()), qRound(native.y()), qRound(native.width()),
            qRound(native.height())};
}

} // namespace

WidgetWindowController::WidgetWindowController(Brannox::BaseWidget& widget, QString screenID,
                                               std::optional<QPointF> animationStarts,
                                               WidgetWindowEnvironment env, QObject* parent)
    : QObject(parent)
    , m_widget(&widget)
    , m_screenID(std::move(screenID))
    , m_env(env)
    , m_lastWindow(widget.window())
{
    const QSizeF size = widgetFrameSize(widget.window(), m_env.preferences);
    QPointF origin = animationStarts.value_or(QPointF());
    if (!animationStarts) {
        const auto main = widget.window().mainPosition();
        origin = main ? main->origin : QPointF();
    }

    m_window = std::make_unique<WidgetQuickWindow>();
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->setTitle(widget.title());
    // Shown on the desktop, never taking focus from the window the user works in.
    m_window->setProperty("_q_showWithoutActivating", true);
    if (m_env.compositing.isRunning()) {
        QSurfaceFormat format = m_window->format();
        format.setAlphaBufferSize(8);
        m_window->setFormat(format);
        m_window->setColor(Qt::transparent);
    } else {
        m_window->setColor(Qt::black);
    }
    m_raised = true;
    m_onAllDesktops = m_env.preferences.mirrorAllSpaces();
    setFrame(QRectF(origin, QSizeF(size.width(), size.height() + overlayStrip)));

    setUpContent(animationStarts.has_value());

    connect(&m_env.preferences, &Preferences::mirrorAllSpacesChanged, this, [this](bool onAll) {
        m_onAllDesktops = onAll;
        if (m_window->handle())
            (void)m_env.server.setWindowOnAllDesktops(m_window->winId(), onAll);
    });
    connect(m_window.get(), &WidgetQuickWindow::leftMouseUp, this,
            &WidgetWindowController::dragEnded);
    connect(m_window.get(), &WidgetQuickWindow::dragged, this,
            &WidgetWindowController::syncFrameFromWindow);
    connect(m_window.get(), &WidgetQuickWindow::optionsRequested, this,
            &WidgetWindowController::toggleOptionsPopover);
    connect(m_window.get(), &QWindow::activeChanged, this, [this] {
        if (m_window->isActive())
            logAnalyticsEvent(
                AnalyticsEvent::activeWindow(m_widget ? m_widget->title() : QString()));
    });
    connect(&widget, &Brannox::BaseWidget::windowChanged, this,
            &WidgetWindowController::widgetWindowChanged);
    connect(&m_env.preferences, &Preferences::screenGridStyleChanged, this,
            [this, style = m_env.preferences.screenGridStyle()](ScreenGridStyle value) mutable {
                // A place kept off an unknown grid snaps once a grid is picked, the same too.
                if ((value == style && !m_keptStoredPlace) || !m_widget)
                    return;
                style = value;
                m_keptStoredPlace = false;
                if (m_content)
                    m_content->setDotsTopPadding(windowMetricsOf(value).dotsTopPadding);
                updateWindowFrame(m_widget->window(), m_env.preferences.snapGrid(), true);
            });
    connect(m_window.get(), &QWindow::widthChanged, this, &WidgetWindowController::applyMask);
    connect(m_window.get(), &QWindow::heightChanged, this, &WidgetWindowController::applyMask);
}

WidgetWindowController::~WidgetWindowController()
{
    if (m_window->handle())
        m_env.server.setWindowIgnoresCloseRequests(m_window->winId(), false);
    // The page goes now, not later: its widget may go right after this controller (at the
    // app's end), and the page's bindings must not outlive it.
    if (m_popover) {
        optionsPopoverShown = false;
        m_popover.reset();
    }
    if (m_animation)
        m_animation->stop();
}

Brannox::BaseWidget& WidgetWindowController::widget() const
{
    return *m_widget;
}

bool WidgetWindowController::isOptionsPopoverShown()
{
    return optionsPopoverShown;
}

bool WidgetWindowController::isVisible() const
{
    return m_window->isVisible();
}

QSizeF WidgetWindowController::widgetFrameSize(const Brannox::WidgetWindow& widgetWindow,
                                               const Preferences& preferences)
{
    const auto grid = widgetWindow.gridSize();
    return windowMetricsOf(preferences).footprintSize(grid.columns, grid.rows);
}

QPointF WidgetWindowController::relativeOrigin(const QRectF& frame, const Screen& screen)
{
    return frame.topLeft() - screen.frame.topLeft();
}

void WidgetWindowController::setUpContent(bool animated)
{
    // Stored places stay as they are while the grid they were snapped to is unknown.
    m_keptStoredPlace = m_env.preferences.snapGrid() && m_env.preferences.isGridLostToDamage();
    updateWindowFrame(m_widget->window(), m_env.preferences.snapGrid() && !m_keptStoredPlace,
                      animated);

    m_widget->setPreview(false);
    m_focusStatus = std::make_unique<Brannox::WindowFocusStatus>(m_window.get());
    m_widgetView = m_widget->makeWidgetView(m_env.engine);

    QQmlComponent component(&m_env.engine, kContentUrl);
    if (!component.isReady()) {
        Brannox::Sherlog::error(component.errorString(), kControllerFile,
                                QStringLiteral("setUpContent(animated:)"), __LINE__);
        return;
    }
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(this)},
         {QStringLiteral("widget"), QVariant::fromValue(m_widget.data())},
         {QStringLiteral("dotsTopPadding"), windowMetricsOf(m_env.preferences).dotsTopPadding},
         {QStringLiteral("opaqueCard"), !m_env.compositing.isRunning()},
         {QStringLiteral("focusStatus"), QVariant::fromValue(m_focusStatus.get())}});
    m_content.reset(qobject_cast<WidgetWindowLayout*>(made));
    if (!m_content) {
        delete made;
        return;
    }
    QQuickItem* root = m_window->contentItem();
    m_content->setParentItem(root);
    m_content->setSize(root->size());
    connect(root, &QQuickItem::widthChanged, m_content.get(),
            [this, root] { m_content->setWidth(root->width()); });
    connect(root, &QQuickItem::heightChanged, m_content.get(),
            [this, root] { m_content->setHeight(root->height()); });
    m_content->setWidgetView(m_widgetView.get());
    // The dots are part of the window while the overlay shows them.
    connect(m_content.get(), &WidgetWindowLayout::dotsButtonChanged, this,
            &WidgetWindowController::applyMask);
    applyMask();
}

void WidgetWindowController::applyMask()
{
    // The card's 21-point corners: the software scene graph clips only to rectangles, so the
    // window itself is cut to the card, with or without a compositor. The strip above it shows
    // only the overlay's three dots while the pointer is on the window; without a compositor
    // anything more of the strip would come out black, so the window takes just the dots.
    const QSize size = m_window->size();
    QPainterPath card;
    card.addRoundedRect(QRectF(0, overlayStrip, size.width(), size.height() - overlayStrip),
                        WidgetWindowLayout::cardCornerRadius, WidgetWindowLayout::cardCornerRadius);
    QRegion region(card.toFillPolygon().toPolygon());
    if (m_content && m_content->dotsButton()) {
        const QRectF button(size.width() - WidgetWindowLayout::dotsButtonWidth,
                            m_content ? m_content->dotsTopPadding() : 0,
                            WidgetWindowLayout::dotsButtonWidth, overlayStrip);
        if (m_env.compositing.isRunning()) {
            region += button.toAlignedRect();
        } else {
            for (const QRectF& dot : WidgetWindowLayout::dotRects(button))
                region += QRegion(dot.toAlignedRect(), QRegion::Ellipse);
        }
    }
    m_window->setMask(region);
}

void WidgetWindowController::applyState()
{
    const WId id = m_window->winId();
    (void)m_env.server.setWindowSkipsTaskbarAndPager(id, true);
    // A widget leaves only by its Delete, which also takes it out of the stored list: a close
    // from the window manager (Alt+F4) would leave a stored widget without its window.
    m_env.server.setWindowIgnoresCloseRequests(id, true);
    (void)m_env.server.setWindowLayer(id, m_raised ? WindowLayer::Above : WindowLayer::Below);
    (void)m_env.server.setWindowOnAllDesktops(id, m_onAllDesktops);
}

void WidgetWindowController::showWindow()
{
    applyState();
    setFrame(m_frame);
    m_window->show();
}

void WidgetWindowController::close()
{
    if (m_popover)
        toggleOptionsPopover();
    m_window->hide();
}

void WidgetWindowController::setRaisedAbove(bool raised)
{
    m_raised = raised;
    (void)m_env.server.setWindowLayer(m_window->winId(),
                                      raised ? WindowLayer::Above : WindowLayer::Below);
}

void WidgetWindowController::setFrame(const QRectF& frame)
{
    m_frame = frame;
    m_window->forgetDraggedPosition();
    m_window->setGeometry(roundedNative(m_env.server.coordinates().toNative(frame)));
    publishOrigin();
}

void WidgetWindowController::publishOrigin()
{
    // For the popovers of the view: the window's own position lags right after a start.
    m_window->setProperty(Brannox::PopoverWindow::windowOriginProperty, nativeFrame().topLeft());
}

QRect WidgetWindowController::nativeFrame() const
{
    return roundedNative(m_env.server.coordinates().toNative(m_frame));
}

void WidgetWindowController::syncFrameFromWindow()
{
    // The window moved by the user or the window manager: its pixel position is the truth,
    // unless it is where the frame already puts it.
    const QRect expected = nativeFrame();
    const auto isExpected = [&](const QPoint& position) {
        return (position - expected.topLeft()).manhattanLength() <= 1;
    };
    if (isExpected(m_window->position()))
        return;
    const QPoint position = windowPosition();
    if (isExpected(position))
        return;
    const QRectF native(position, m_frame.size());
    m_frame = m_env.server.coordinates().fromNative(native);
    publishOrigin();
}

QPoint WidgetWindowController::windowPosition() const
{
    // Where Qt's copy of the position is not where the frame puts the window, the copy may be
    // stale: the frame-relative one a window manager reports when it activates the window.
    // The server's answer is the one the user sees; it lags the moves of a drag, whose own
    // record is the truth until the window is placed.
    if (const auto dragged = m_window->draggedPosition())
        return *dragged;
    if (m_window->handle()) {
        if (const auto position = m_env.server.windowPosition(m_window->winId()))
            return *position;
    }
    return m_window->position();
}

std::optional<Screen> WidgetWindowController::windowScreen() const
{
    std::optional<Screen> best;
    double bestArea = 0;
    for (const Screen& screen : m_env.monitor.screenDirectory().screens()) {
        const QRectF overlap = screen.frame.intersected(m_frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

std::optional<QPointF> WidgetWindowController::nearestGridOrigin(const Screen& screen,
                                                                 const QPointF& origin) const
{
    if (!m_widget)
        return std::nullopt;
    const ScreenGrid grid(screen, windowMetricsOf(m_env.preferences));
    return ScreenGrid::nearest(grid.candidateOrigins(m_widget->window().gridSize().rows), origin);
}

void WidgetWindowController::updateWindowFrame(const Brannox::WidgetWindow& widgetWindow,
                                               bool snapToGrid, bool animation)
{
    const auto position = widgetWindow.position(m_screenID);
    if (!position) {
        Brannox::Sherlog::error(
            QStringLiteral("Widget Position Not Found in updating Widget frame"), kControllerFile,
            kUpdateFrame, __LINE__);
        return;
    }
    const Screens& screens = m_env.monitor.screenDirectory();
    const auto screen = screens.screen(m_screenID, screens.screens());
    if (!screen) {
        Brannox::Sherlog::error(QStringLiteral("NSScreen Not Found in updating Widget frame"),
                                kControllerFile, kUpdateFrame, __LINE__);
        return;
    }
    m_gridScreenID = m_screenID;
    QPointF origin = position->origin + screen->frame.topLeft();
    if (snapToGrid) {
        if (auto snapped = nearestGridOrigin(*screen, origin))
            origin = *snapped;
    }
    const QSizeF size = widgetFrameSize(widgetWindow, m_env.preferences);
    const QRectF frame(origin, QSizeF(size.width(), size.height() + overlayStrip));
    const bool pin = widgetWindow.pinToTop();
    if (!animation) {
        if (m_animation)
            m_animation->stop();
        setRaisedAbove(pin);
        setFrame(frame);
        saveWidgetPosition();
        Q_EMIT frameSettled();
        return;
    }
    animateTo(frame, [this, pin] {
        setRaisedAbove(pin);
        saveWidgetPosition();
        repositionOptionsPopover();
        Q_EMIT frameSettled();
    });
}

void WidgetWindowController::animateTo(const QRectF& target, std::function<void()> done)
{
    if (m_animation)
        m_animation->stop();
    m_animation = std::make_unique<QVariantAnimation>();
    m_animation->setStartValue(m_frame);
    m_animation->setEndValue(target);
    m_animation->setDuration(done ? slideMs : kSnapSlideMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation.get(), &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFrame(value.toRectF()); });
    connect(m_animation.get(), &QVariantAnimation::finished, this,
            [this, target, done = std::move(done)] {
                setFrame(target);
                if (done)
                    done();
            });
    m_animation->start();
}

void WidgetWindowController::saveWidgetPosition()
{
    syncFrameFromWindow();
    storeFrame(true);
}

void WidgetWindowController::storeFrame(bool slideBack)
{
    const Screens& screens = m_env.monitor.screenDirectory();
    // A window placed on a screen's grid belongs to that screen, also where its footprint runs
    // past the edge onto the next screen (the last column may).
    auto screen =
        m_gridScreenID ? screens.screen(*m_gridScreenID, screens.screens()) : std::nullopt;
    if (!screen)
        screen = windowScreen();
    const auto id = screen ? screens.screenIdentifier(*screen) : std::nullopt;
    if (!screen || !id || !m_widget) {
        Brannox::Sherlog::error(QStringLiteral("Can't save widget position"), kControllerFile,
                                QStringLiteral("saveWidgetPosition()"), __LINE__);
        return;
    }
    const QPointF origin = relativeOrigin(m_frame, *screen);
    if (*id == m_screenID) {
        const auto stored = m_widget->window().position(m_screenID);
        // Pixel rounding must not count as a move, or every click would rewrite the origin.
        if (stored && (std::abs(stored->origin.x() - origin.x()) > originTolerance ||
                       std::abs(stored->origin.y() - origin.y()) > originTolerance))
            m_widget->editWindow(
                [&](Brannox::WidgetWindow& window) { window.updateOrigin(origin, m_screenID); });
        return;
    }
    if (m_env.preferences.mirrorAllMonitors()) {
        if (slideBack)
            updateWindowFrame(m_widget->window(), false, true);
        return;
    }
    // Widgets follow the plain desktop list, whose Space is "" on every screen: storing the
    // window server's Space here would hide the widget at the next launch.
    const auto desktops = screens.desktops();
    const auto desktop = std::find_if(desktops.begin(), desktops.end(),
                                      [&](const Desktop& d) { return d.screenID == *id; });
    if (desktop == desktops.end())
        return;
    const QString from = m_screenID;
    m_screenID = *id;
    m_widget->editWindow([&](Brannox::WidgetWindow& window) {
        window.move(from, desktop->screenID, desktop->spaceID, origin);
    });
}

void WidgetWindowController::dragEnded(Qt::KeyboardModifiers modifiers, QPointF releasePosition,
                                       bool movedWindow)
{
    // A click, or a press a control or a text kept, leaves the window where it stands: the
    // pointer may have slipped onto another monitor, whose grid is not the window's.
    if (!movedWindow)
        return;
    m_gridScreenID.reset();
    m_dropPoint = m_env.server.coordinates().fromNative(releasePosition);
    syncFrameFromWindow();
    if (!m_env.preferences.snapGrid() && !isOnlyOptionPressed(modifiers)) {
        saveWidgetPosition();
        return;
    }
    m_snapPending = true;
    Brannox::Clock::shared().singleShot(std::chrono::milliseconds(snapDelayMs), this, [this] {
        if (m_snapPending)
            snapToNearestCell();
    });
}

void WidgetWindowController::finishMoving()
{
    // Starting, ending or stopping an animation reaches Qt's animation timer, which a lost
    // display's exit has already destroyed: the place is taken from where the move ends.
    if (m_snapPending) {
        m_snapPending = false;
        // The frame was read from the window at the release.
        if (const auto cell = takeSnapCell()) {
            m_gridScreenID = cell->first;
            m_frame.moveTopLeft(cell->second);
        }
    } else if (m_animation && m_animation->state() == QAbstractAnimation::Running) {
        m_frame = m_animation->endValue().toRectF();
    } else {
        return;
    }
    storeFrame(false);
}

std::optional<std::pair<std::optional<QString>, QPointF>> WidgetWindowController::takeSnapCell()
{
    const Screens& screens = m_env.monitor.screenDirectory();
    // The screen the window was dropped on: by now the pointer may be far from the drop, on
    // another monitor's tray whose Quit finishes this snap.
    auto screen = m_dropPoint ? screens.screenAt(*m_dropPoint) : std::nullopt;
    m_dropPoint.reset();
    if (!screen)
        screen = screens.screenUnderMouse();
    const auto origin = screen ? nearestGridOrigin(*screen, m_frame.topLeft()) : std::nullopt;
    if (!origin)
        return std::nullopt;
    return std::pair(screens.screenIdentifier(*screen), *origin);
}

void WidgetWindowController::snapToNearestCell()
{
    m_snapPending = false;
    syncFrameFromWindow();
    const auto cell = takeSnapCell();
    if (!cell) {
        saveWidgetPosition();
        Q_EMIT frameSettled();
        return;
    }
    m_gridScreenID = cell->first;
    animateTo(QRectF(cell->second, m_frame.size()), {});
    connect(m_animation.get(), &QVariantAnimation::finished, this, [this] {
        saveWidgetPosition();
        Q_EMIT frameSettled();
    });
}

void WidgetWindowController::widgetWindowChanged()
{
    if (!m_widget)
        return;
    const Brannox::WidgetWindow current = m_widget->window();
    const Brannox::WidgetWindow previous = std::exchange(m_lastWindow, current);
    if (current.sizeType() != previous.sizeType())
        updateWindowFrame(current, false, true);
    if (current.pinToTop() != previous.pinToTop())
        setRaisedAbove(current.pinToTop());
}

void WidgetWindowController::toggleOptionsPopover()
{
    if (m_popover) {
        m_popover->setPresented(false);
        popoverDidClose();
        return;
    }
    if (!m_content || !windowScreen() || !m_widget)
        return;
    const OptionsPage options = CustomOptionsWidget::pageFor(*m_widget);
    QQmlComponent component(&m_env.engine, kPopoverUrl);
    QObject* made = component.isReady()
                        ? component.createWithInitialProperties(
                              {{QStringLiteral("widget"), QVariant::fromValue(m_widget.data())},
                               {QStringLiteral("page"), options.view},
                               {QStringLiteral("useColor"), options.useColor},
                               {QStringLiteral("useBackground"), options.useBackground}})
                        : nullptr;
    m_popover.reset(qobject_cast<Brannox::PopoverWindow*>(made));
    if (!m_popover) {
        delete made;
        Brannox::Sherlog::error(component.errorString(), kControllerFile,
                                QStringLiteral("toggleOptionsPopover()"), __LINE__);
        return;
    }
    m_popover->setCompositingManager(&m_env.compositing);
    m_popover->setTitle(QStringLiteral("Options"));
    m_popover->setAnchorItem(m_content.get());
    // Where this controller put the window: right after a start the window's own position
    // may not have caught up with the window system yet.
    m_popover->setAnchorWindowOrigin(nativeFrame().topLeft());
    connect(m_popover.get(), &Brannox::PopoverWindow::dismissed, this,
            &WidgetWindowController::popoverDidClose, Qt::QueuedConnection);
    optionsPopoverShown = true;
    m_popover->create();
    (void)m_env.server.setWindowSkipsTaskbarAndPager(m_popover->winId(), true);
    (void)m_env.server.setWindowLayer(m_popover->winId(), WindowLayer::Above);
    m_popover->setPresented(true);
    m_popover->requestActivate();
}

void WidgetWindowController::popoverDidClose()
{
    optionsPopoverShown = false;
    if (!m_popover)
        return;
    // The page goes with its popover; the popover itself may be in the middle of the press
    // that closed it.
    m_popover.release()->deleteLater();
}

void WidgetWindowController::repositionOptionsPopover()
{
    if (!m_popover || !m_content)
        return;
    m_popover->setAnchorItem(nullptr);
    m_popover->setAnchorWindowOrigin(nativeFrame().topLeft());
    m_popover->setAnchorItem(m_content.get());
}

void WidgetWindowController::hoverChanged(bool hovered)
{
    if (optionsPopoverShown || !m_env.preferences.hoverFocus())
        return;
    if (hovered) {
        m_hoverTimer = Brannox::Clock::shared().startSingleShot(
            std::chrono::milliseconds(hoverFocusDelayMs), [this] { focusWindowIfNeeded(); });
    } else {
        m_hoverTimer.reset();
    }
}

void WidgetWindowController::focusWindowIfNeeded()
{
    if (m_window->isActive())
        return;
    m_window->requestActivate();
    m_window->raise();
}

QString WidgetWindowController::description() const
{
    const QString widget = m_widget ? WidgetDescriptions::widget(*m_widget) : QString();
    if (const auto screen = windowScreen())
        return QStringLiteral("Container [Origin: %1 %2 %3]")
            .arg(GeometryText::point(m_frame.topLeft()),
                 m_env.monitor.screenDirectory().description(*screen), widget);
    return QStringLiteral("Container [Origin: %1 %2]")
        .arg(GeometryText::point(m_frame.topLeft()), widget);
}

} // namespace Tirvelle
