/*
 * Shows a one-off confetti view in a click-through, unfocusable window on the screen under the
 * mouse, then closes it after m_closeDelay. shared() makes the single instance, parented to the
 * application, and create hands that same instance to QML. show closes any window still open,
 * builds ConfettiView.qml in a lazily made engine and records the window in m_current. Both close
 * and forget clear m_current and schedule deletion, forget doing so only when the finished window
 * is still the current one.
 */
#include "Brannox/Controls/ConfettiWindow.h"

#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/CompositingManager.h"
#include "Brannox/Foundation/Sherlog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

namespace Brannox {

std::optional<qsizetype> ConfettiWindow::screenUnderMouse(const QList<QRect>& screens, QPoint mouse)
{
    // When screens overlap, the first one containing the mouse is chosen.
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].contains(mouse))
            return i;
    }
    return std::nullopt;
}

QRect ConfettiWindow::frameFor(const QList<QRect>& screens, QPoint mouse, const QRect& mainScreen)
{
    if (const std::optional<qsizetype> index = screenUnderMouse(screens, mouse))
        return screens[*index];
    // With the mouse on no screen, a window of fallbackSize is centred on the main screen.
    QRect frame(QPoint(), fallbackSize);
    frame.moveCenter(mainScreen.center());
    return frame;
}

ConfettiWindow::ConfettiWindow(const CompositingManager& compositing,
                               std::chrono::milliseconds closeDelay, QQmlEngine* engine,
                               QObject* parent)
    : QObject(parent)
    , m_compositing(compositing)
    , m_closeDelay(closeDelay)
    , m_engine(engine)
{}

ConfettiWindow::~ConfettiWindow()
{
    close();
    // Only an engine made by engine() is deleted, and one passed in is left to its owner.
    if (m_ownsEngine)
        delete m_engine.data();
}

ConfettiWindow& ConfettiWindow::shared()
{
    // Goes with the application; a later application gets a new one.
    static QPointer<ConfettiWindow> window;
    // The QPointer turns null when the application deletes the window, so a later application
    // makes a new one.
    if (!window) {
        window =
            new ConfettiWindow(CompositingManager::current(), defaultCloseDelay, nullptr, qGuiApp);
    }
    return *window;
}

ConfettiWindow* ConfettiWindow::create(QQmlEngine*, QJSEngine*)
{
    ConfettiWindow* window = &shared();
    // C++ ownership keeps a QML engine from deleting the shared instance it was handed.
    QJSEngine::setObjectOwnership(window, QJSEngine::CppOwnership);
    return window;
}

QQmlEngine* ConfettiWindow::engine()
{
    if (!m_engine) {
        m_engine = new QQmlEngine;
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_ownsEngine = true;
    }
    return m_engine;
}

void ConfettiWindow::show()
{
    // Only one confetti window is open at a time, and a new show replaces the old one.
    close();
    if (!m_compositing.isRunning()) {
        Sherlog::info(QStringLiteral("No compositing manager: no confetti"));
        return;
    }

    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const QScreen* main = QGuiApplication::primaryScreen();
    // QCursor::pos is in global coordinates, the same coordinates as the screen geometries.
    const QRect frame = frameFor(screens, QCursor::pos(), main ? main->geometry() : QRect());

    QQmlComponent component(engine(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Controls/ConfettiView.qml")));
    if (!component.isReady()) {
        Sherlog::error(QStringLiteral("ConfettiView: ") + component.errorString());
        return;
    }
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("screenSize"), QSizeF(frame.size())}});
    auto* view = qobject_cast<QQuickItem*>(object);
    // An object that is not an item cannot be made modal, so it is deleted here.
    if (!view) {
        delete object;
        return;
    }

    ModalWindow* window = ModalWindow::makeModal(view, {});
    // A window that finishes on its own is dropped from m_current only while it is still the
    // current one.
    window->setOnFinish([this, window] { forget(window); });
    // The view is parented to the window, so deleting the window deletes the view.
    view->setParent(window);
    // Celebration only: clicks go through to whatever lies below and focus stays where it was.
    // Unmanaged, because a window manager's frame around it would still catch the clicks.
    window->setFlags(window->flags() | Qt::Tool | Qt::BypassWindowManagerHint |
                     Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    window->setTitle(QStringLiteral("Confetti"));
    window->setGeometry(frame);
    window->show();
    m_current = window;
    Q_EMIT currentWindowChanged();
    // Closes whatever confetti window is open when it fires, not necessarily this one.
    Clock::shared().singleShot(m_closeDelay, this, [this] { close(); });
}

void ConfettiWindow::close()
{
    if (!m_current)
        return;
    ModalWindow* window = m_current;
    // m_current is cleared before closing, so a finish callback raised by close finds it already
    // gone and does nothing.
    m_current = nullptr;
    window->close();
    window->deleteLater();
    Q_EMIT currentWindowChanged();
}

void ConfettiWindow::forget(ModalWindow* window)
{
    if (m_current != window)
        return;
    m_current = nullptr;
    window->deleteLater();
    Q_EMIT currentWindowChanged();
}

} // namespace Brannox
