/*
 * Carries out sharing on a freedesktop desktop. It puts the file on the clipboard, opens it with
 * the default program, shows it in the file manager over D-Bus (falling back to opening the
 * folder), and starts a mail program as a detached process. Failures of open and email are only
 * logged. showInFolder reports back only through its callback.
 */
#include "Brannox/Media/FreedesktopShare.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Platform/FolderOpener.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace Brannox {

FreedesktopShare::FreedesktopShare(QDBusConnection bus)
    : m_bus(std::move(bus))
{}

void FreedesktopShare::copy(const QString& path, const QImage& picture)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    if (!picture.isNull())
        data->setImageData(picture);
    // The clipboard takes ownership of the new QMimeData.
    QGuiApplication::clipboard()->setMimeData(data);
}

void FreedesktopShare::open(const QString& path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Sherlog::error(QStringLiteral("No program opens %1").arg(path));
}

void FreedesktopShare::showInFolder(const QString& path, std::function<void()> notShown)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup identifier, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The watcher is also the connection's context object, so the handler is disconnected when the
    // watcher is deleted.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, path, notShown = std::move(notShown)] {
                         watcher->deleteLater();
                         // Any reply without an error is taken to mean the file was shown.
                         if (!watcher->isError())
                             return;
                         // No file manager on the bus: the folder at least.
                         FolderOpener::open(QFileInfo(path).absolutePath(),
                                            QCoreApplication::instance(), notShown);
                     });
}

QStringList FreedesktopShare::emailCommand(const QString& path)
{
    return {QStringLiteral("xdg-email"), QStringLiteral("--attach"), path};
}

void FreedesktopShare::email(const QString& path)
{
    QStringList command = emailCommand(path);
    // The first element is the program and the rest are its arguments, e.g. xdg-email, then
    // --attach and the path.
    const QString program = command.takeFirst();
    if (!QProcess::startDetached(program, command))
        Sherlog::error(QStringLiteral("%1 could not be started").arg(program));
}

} // namespace Brannox
