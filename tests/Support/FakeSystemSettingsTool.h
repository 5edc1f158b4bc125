#pragma once

#include "Brannox/Foundation/SystemSettingsTool.h"

#include <QList>

#include <set>

namespace Tirvelle::Test {

/// Records the pages asked for; has a page for the tabs in `available`.
class FakeSystemSettingsTool : public Brannox::SystemSettingsTool
{
public:
    explicit FakeSystemSettingsTool(std::set<Brannox::PreferencesTab> available = {})
        : available(std::move(available))
    {}

    bool open(Brannox::PreferencesTab tab) override
    {
        opened.append(tab);
        return available.contains(tab);
    }

    std::set<Brannox::PreferencesTab> available;
    QList<Brannox::PreferencesTab> opened;
};

} // namespace Tirvelle::Test
