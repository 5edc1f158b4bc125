#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace Brannox {

/// What the desktop offers for a file the user shares from a media widget. The share button
/// (`MediaShare`) decides what to hand on; this does it. The process uses the freedesktop one
/// (`FreedesktopShare`) unless another is installed (tests).
class DesktopShare
{
public:
    DesktopShare();
    virtual ~DesktopShare();
    DesktopShare(const DesktopShare&) = delete;
    DesktopShare& operator=(const DesktopShare&) = delete;

    /// The file on the clipboard as a URI list and, when given, the picture itself.
    virtual void copy(const QString& path, const QImage& picture) = 0;
    /// Opens the file with the user's default program for its type.
    virtual void open(const QString& path) = 0;
    /// Shows the file selected in the file manager; `notShown` (when given) runs once nothing
    /// on the desktop could show it.
    virtual void showInFolder(const QString& path, std::function<void()> notShown) = 0;
    /// A new e-mail with the file attached, in the user's mail program.
    virtual void email(const QString& path) = 0;

    /// The installed one, else the freedesktop one made on first use.
    static DesktopShare& shared();
    /// Installs `share` (not owned; null uninstalls) and returns the one it replaces.
    static DesktopShare* setShared(DesktopShare* share);
};

} // namespace Brannox
