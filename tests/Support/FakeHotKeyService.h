#pragma once

#include "Tirvelle/Platform/HotKeyService.h"

#include <QList>

namespace Tirvelle::Test {

/// Global shortcuts without a keyboard: records what is grabbed; `taken` combinations are
/// refused as held by another program; `release` plays a key release.
class FakeHotKeyService : public Tirvelle::HotKeyService
{
public:
    using HotKeyService::HotKeyService;

    QList<QKeyCombination> grabbed;
    QList<QKeyCombination> taken;

    void release(QKeyCombination shortcut)
    {
        if (grabbed.contains(shortcut))
            keyReleased(shortcut);
    }
    void changeKeyboardMapping() { grabAllAgain(); }

protected:
    GrabResult grab(QKeyCombination shortcut) override
    {
        if (taken.contains(shortcut))
            return GrabResult::taken;
        grabbed.append(shortcut);
        return GrabResult::grabbed;
    }
    void ungrab(QKeyCombination shortcut) override { grabbed.removeAll(shortcut); }
};

} // namespace Tirvelle::Test
