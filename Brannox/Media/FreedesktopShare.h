#pragma once

#include "Brannox/Media/DesktopShare.h"

#include <QDBusConnection>
#include <QStringList>

namespace Brannox {

/// Sharing on a freedesktop desktop: the clipboard, the default program (xdg-open through Qt),
/// the file manager's `org.freedesktop.FileManager1.ShowItems` on the session bus (the
/// containing folder handed to `xdg-open` when no file manager answers), and `xdg-email --attach`.
/// Programs are started with argument lists, never through a shell.
class FreedesktopShare final : public DesktopShare
{
public:
    explicit FreedesktopShare(QDBusConnection bus = QDBusConnection::sessionBus());

    void copy(const QString& path, const QImage& picture) override;
    void open(const QString& path) override;
    void showInFolder(const QString& path, std::function<void()> notShown) override;
    void email(const QString& path) override;

    /// The mail program and its arguments for a file.
    static QStringList emailCommand(const QString& path);

private:
    QDBusConnection m_bus;
};

} // namespace Brannox
