#pragma once

#include "Brannox/Foundation/PreferencesTab.h"

namespace Brannox {

/// The running desktop's own settings program.
class SystemSettingsTool
{
public:
    virtual ~SystemSettingsTool() = default;

    /// Starts the desktop's settings program at the page matching `tab`. False when this desktop
    /// has no such page or its program could not be started; nothing is shown then.
    virtual bool open(PreferencesTab tab) = 0;
};

} // namespace Brannox
