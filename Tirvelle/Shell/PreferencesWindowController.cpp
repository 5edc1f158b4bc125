#include "Tirvelle/Shell/PreferencesWindowController.h"

#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace Tirvelle {

namespace {

// The settings view's smallest size; the pages come with the settings window's own work.
constexpr QSize kWindowSize(700, 635);

} // namespace

PreferencesWindowController::PreferencesWindowController(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint |
                                                      Qt::WindowCloseButtonHint))
{
    m_window->setObjectName(QStringLiteral("PreferencesWindow"));
    m_window->setFixedSize(kWindowSize);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(new QLabel(QString(), m_window.get()), 0, Qt::AlignCenter);
    m_window->installEventFilter(this);
    connect(&m_router, &PreferencesRouter::historyChanged, this,
            &PreferencesWindowController::updateTitle);
    connect(&m_router, &PreferencesRouter::indexChanged, this,
            &PreferencesWindowController::updateTitle);
    QTimer::singleShot(0, this, &PreferencesWindowController::centerWindow);
}

PreferencesWindowController::~PreferencesWindowController()
{
    m_window->removeEventFilter(this);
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
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

bool PreferencesWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::WindowActivate)
        logAnalyticsEvent(AnalyticsEvent::activeWindow(QStringLiteral("Preferences")));
    return QObject::eventFilter(watched, event);
}

void PreferencesWindowController::updateTitle()
{
    const auto tab = m_router.currentTab();
    m_window->setWindowTitle(tab ? preferenceTabTitle(*tab) : QString());
}

} // namespace Tirvelle
