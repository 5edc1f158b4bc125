/*
 * Builds the fixed-size settings window once and fills it with the PreferencesView item, which the
 * settings QML engine makes with the router handed in. The window title follows the router's
 * current page. Showing and centring are separate calls; centring also runs once on the first
 * event-loop pass after construction.
 */
#include "Tirvelle/Shell/PreferencesWindowController.h"

#include "Tirvelle/Settings/SettingsQmlEngine.h"
#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace Tirvelle {

namespace {

// The settings view's size; the window follows it and cannot be resized.
constexpr QSize kWindowSize(700, 635);

} // namespace

PreferencesWindowController::PreferencesWindowController(SettingsContext& context, QObject* parent)
    : QObject(parent)
    , m_engine(std::make_unique<SettingsQmlEngine>(context))
    , m_window(std::make_unique<QQuickWindow>())
{
    m_window->setObjectName(QStringLiteral("PreferencesWindow"));
    m_window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    m_window->setMinimumSize(kWindowSize);
    m_window->setMaximumSize(kWindowSize);
    m_window->resize(kWindowSize);
    m_view = m_engine->make(
        QStringLiteral("PreferencesView"),
        {{QStringLiteral("router"), QVariant::fromValue(static_cast<QObject*>(&m_router))}});
    // When the engine cannot make the view, the window is still built and stays empty.
    if (m_view) {
        m_view->setParentItem(m_window->contentItem());
        m_view->setSize(kWindowSize);
    }
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window && window == m_window.get())
            logAnalyticsEvent(AnalyticsEvent::activeWindow(QStringLiteral("Preferences")));
    });
    connect(&m_router, &PreferencesRouter::changed, this,
            &PreferencesWindowController::updateTitle);
    // Queued rather than called here, so centring runs only after the constructor has returned.
    QTimer::singleShot(0, this, &PreferencesWindowController::centerWindow);
}

PreferencesWindowController::~PreferencesWindowController()
{
    // The view before its window and its engine.
    m_view.reset();
    m_window.reset();
}

void PreferencesWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
}

void PreferencesWindowController::centerWindow()
{
    const QScreen* screen = m_window->screen();
    if (!screen)
        return;
    QRect frame = m_window->frameGeometry();
    // The frame geometry includes the title bar, and the available area leaves out panels; for
    // example, on a 1920-wide area the 700-wide frame's left edge lands at 610.
    frame.moveCenter(screen->availableGeometry().center());
    m_window->setFramePosition(frame.topLeft());
}

void PreferencesWindowController::updateTitle()
{
    const auto tab = m_router.currentTab();
    m_window->setTitle(tab ? preferenceTabTitle(*tab) : QString());
}

} // namespace Tirvelle
