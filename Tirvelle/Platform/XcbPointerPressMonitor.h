#pragma once

#include "Brannox/Foundation/Error.h"
#include "Tirvelle/Platform/PointerPressMonitor.h"

#include <expected>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

namespace Tirvelle {

/// `PointerPressMonitor` over XInput 2 raw button events on the root window, read on a
/// connection of its own: raw events reach every client that asks, whoever holds the pointer,
/// and asking takes nothing from the window manager or from Qt's own input selection.
class XcbPointerPressMonitor : public PointerPressMonitor
{
    Q_OBJECT

public:
    /// Fails without an X display or without XInput 2.2.
    static std::expected<std::unique_ptr<XcbPointerPressMonitor>, Brannox::Error> create();
    ~XcbPointerPressMonitor() override;

    void setWatching(bool watching) override;

private:
    XcbPointerPressMonitor(xcb_connection_t* connection, unsigned root, unsigned char opcode);
    void readEvents();
    QList<WId> windowsUnderPointer() const;

    xcb_connection_t* m_connection = nullptr;
    unsigned m_root = 0;
    unsigned char m_opcode = 0;
    bool m_watching = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace Tirvelle
