/*
 * Shows and hides one frameless, always-on-top tool window that holds a label. m_isOpen tracks its
 * state, and each real change is signalled through isOpenChanged.
 */
#include "Tirvelle/Shell/MenuWindowController.h"

#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace Tirvelle {

namespace {

// Small, in the top-right corner: a full-height panel would cover the tray.
constexpr QSize kPanelSize(360, 480);

} // namespace

MenuWindowController::MenuWindowController(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                      Qt::WindowStaysOnTopHint))
{
    m_window->setObjectName(QStringLiteral("SidePanel"));
    m_window->setWindowTitle(QStringLiteral("Side Panel"));
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(new QLabel(QStringLiteral("Widgets"), m_window.get()), 0, Qt::AlignCenter);
}

MenuWindowController::~MenuWindowController() = default;

void MenuWindowController::openMenu()
{
    // Opening a panel that is already open does nothing, so no signal or analytics event repeats.
    if (m_isOpen)
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Places the panel flush with the right edge of the available area. With the area running
        // from x 0 to 1439 and its top at 25, the panel lands at (1080, 25).
        m_window->setGeometry(
            QRect(QPoint(area.right() + 1 - kPanelSize.width(), area.top()), kPanelSize));
    }
    m_window->show();
    m_isOpen = true;
    Q_EMIT isOpenChanged(true);
    logAnalyticsEvent(AnalyticsEvent::activeWindow(QStringLiteral("Menu")));
}

void MenuWindowController::closeMenu()
{
    if (!m_isOpen)
        return;
    // Sent while the window is still visible and isOpen() is still true.
    Q_EMIT menuWillClose();
    m_window->hide();
    m_isOpen = false;
    Q_EMIT isOpenChanged(false);
}

void MenuWindowController::toggle()
{
    if (m_isOpen)
        closeMenu();
    else
        openMenu();
}

} // namespace Tirvelle
