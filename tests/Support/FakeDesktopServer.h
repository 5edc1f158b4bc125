#pragma once

#include "Tirvelle/Platform/DesktopServer.h"

#include <QSet>
#include <QStringList>

namespace Tirvelle::Test {

/// A desktop whose screens, mouse and virtual desktops the test sets, and which records the
/// window operations asked of it. Emit `screenParametersChanged()` and `activeSpaceChanged()`
/// directly to play a notification.
class FakeDesktopServer : public DesktopServer
{
public:
    using DesktopServer::DesktopServer;

    /// A screen snapshot; the visible frame is the frame unless given.
    static Screen makeScreen(const QString& name, const QString& uuid, const QRectF& frame,
                             const QRectF& visibleFrame = {})
    {
        return Screen{name, name, uuid, frame, visibleFrame.isNull() ? frame : visibleFrame};
    }

    QList<Screen> screens() const override
    {
        ++m_screenReads;
        return m_screens;
    }
    QPointF mouseLocation() const override { return m_mouse; }
    DesktopCoordinates coordinates() const override { return m_coordinates; }
    std::optional<VirtualDesktops> virtualDesktops() const override { return m_desktops; }
    std::expected<QJsonArray, Error> managedDisplaySpaces() const override
    {
        return m_records ? *m_records : DesktopServer::managedDisplaySpaces();
    }

    std::expected<void, Error> setWindowLayer(WId window, WindowLayer layer) override
    {
        return record(window, u"layer "_qs + Brannox::toRaw(layer));
    }
    std::expected<void, Error> setWindowOnAllDesktops(WId window, bool onAll) override
    {
        return record(window, onAll ? u"all desktops"_qs : u"one desktop"_qs);
    }
    std::expected<void, Error> setWindowSkipsTaskbarAndPager(WId window, bool skip) override
    {
        return record(window, skip ? u"skip taskbar"_qs : u"show in taskbar"_qs);
    }
    std::expected<void, Error> raiseWindow(WId window) override
    {
        return record(window, u"raise"_qs);
    }
    std::expected<void, Error> stackWindowAbove(WId window, WId sibling) override
    {
        return record(window, u"above "_qs + QString::number(sibling));
    }

    void setScreens(const QList<Screen>& screens) { m_screens = screens; }
    void setMouseLocation(const QPointF& location) { m_mouse = location; }
    void setCoordinates(const DesktopCoordinates& coordinates) { m_coordinates = coordinates; }
    void setVirtualDesktops(const std::optional<VirtualDesktops>& desktops)
    {
        m_desktops = desktops;
    }
    /// Literal window-server records instead of those built from the virtual desktops.
    void setRecords(const std::optional<std::expected<QJsonArray, Error>>& records)
    {
        m_records = records;
    }
    /// Windows the operations accept; others fail as a vanished window would.
    void addWindow(WId window) { m_windows.insert(window); }

    int screenReads() const { return m_screenReads; }
    /// "0x2a layer above", one line per operation, in order.
    QStringList windowOperations() const { return m_operations; }

private:
    std::expected<void, Error> record(WId window, const QString& operation)
    {
        if (!m_windows.contains(window))
            return std::unexpected(Error{u"No window 0x"_qs + QString::number(window, 16)});
        m_operations.append(u"0x"_qs + QString::number(window, 16) + u' ' + operation);
        return {};
    }

    QList<Screen> m_screens;
    QPointF m_mouse;
    DesktopCoordinates m_coordinates;
    std::optional<VirtualDesktops> m_desktops = VirtualDesktops{4, 0};
    std::optional<std::expected<QJsonArray, Error>> m_records;
    QSet<WId> m_windows;
    QStringList m_operations;
    mutable int m_screenReads = 0;
};

} // namespace Tirvelle::Test
