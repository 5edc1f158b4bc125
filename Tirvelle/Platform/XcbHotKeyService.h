#pragma once

#include "Tirvelle/Platform/HotKeyService.h"

#include "Brannox/Foundation/Error.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <expected>
#include <memory>

namespace Tirvelle {

/// HotKeyService on X11: passive key grabs on the root window over Qt's xcb connection, for
/// the combination with and without Caps Lock and Num Lock. A grab another client holds
/// (BadAccess) is reported as taken. The handler runs on the key's release, matched by key
/// code (the modifiers may be let go first); XKB's detectable auto-repeat keeps a held key
/// from releasing over and over. A changed keyboard mapping (also the server's new-keyboard
/// notice on the first key of another keyboard) grabs everything again, the new key codes
/// before the old ones are let go.
class XcbHotKeyService : public HotKeyService, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    /// Fails without an X11 connection.
    static std::expected<std::unique_ptr<XcbHotKeyService>, Brannox::Error>
    create(QObject* parent = nullptr);
    ~XcbHotKeyService() override;

protected:
    GrabResult grab(QKeyCombination shortcut) override;
    void ungrab(QKeyCombination shortcut) override;

private:
    struct State;
    explicit XcbHotKeyService(std::unique_ptr<State> state, QObject* parent);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void keyboardMappingChanged();

    std::unique_ptr<State> m_state;
};

} // namespace Tirvelle
