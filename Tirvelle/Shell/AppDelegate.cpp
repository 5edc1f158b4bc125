#include "Tirvelle/Shell/AppDelegate.h"

#include "Tirvelle/Platform/StatusItem.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>

namespace Tirvelle {

AppDelegate::AppDelegate(std::unique_ptr<StatusItem> statusItem, QObject* parent)
    : QObject(parent)
    , m_statusItem(std::move(statusItem))
{}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    m_statusMenu = std::make_unique<QMenu>();
    QAction* quit = m_statusMenu->addAction(QStringLiteral("Quit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    m_statusItem->setIcon(QIcon(QStringLiteral(":/qt/qml/Tirvelle/Resources/AppIcon.svg")));
    m_statusItem->setToolTip(QApplication::applicationDisplayName());
    m_statusItem->setMenu(m_statusMenu.get());
    m_statusItem->setVisible(true);
}

void AppDelegate::applicationShouldHandleReopen()
{
    Q_EMIT reopened();
}

} // namespace Tirvelle
