#pragma once

#include <QList>
#include <QString>

namespace Brannox {

/// The programs behind the X desktop's top-level windows: the window manager's client list
/// (_NET_CLIENT_LIST) with each window's _NET_WM_PID and WM_CLASS, over Qt's X connection; a
/// window without _NET_WM_PID is named by the X server (the X Resource extension's client ids
/// give the process of a local client).
class X11WindowPrograms
{
public:
    struct Program
    {
        qint64 pid = 0;
        QString windowClass;
        QString windowInstance;
        bool operator==(const Program&) const = default;
    };

    /// Each process once, in the order of its first window in the client list; windows whose
    /// process neither they nor the server name (remote clients without _NET_WM_PID) are left out.
    /// None without an X connection or a window manager.
    static QList<Program> list();
};

} // namespace Brannox
