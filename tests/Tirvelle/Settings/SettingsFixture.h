/*
 * Gives each settings test real preferences and two fakes, one for shortcuts and one for launch at
 * login, and counts every callback the settings pages can fire. Construction installs the
 * fixture's own store as the standard one and destruction restores the previous store. Tests then
 * build as many SettingsContext environments as they need over these same objects.
 */
#pragma once

#include "Tirvelle/Settings/SettingsContext.h"
#include "Tirvelle/Shell/HotKeys.h"
#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/FakeHotKeyService.h"
#include "tests/Support/FakeLaunchAtLogin.h"

#include <QUrl>

namespace Tirvelle::Test {

/// Real preferences over an empty store of the test's own (installed while the fixture lives),
/// the shortcut and launch-at-login fakes, and counters of the actions the pages start.
struct SettingsFixture
{
    // The field `previous` is initialised before the fields after it, so the fixture's store is
    // already standard when Preferences is built over it. Keep the field order.
    SettingsFixture()
        : previous(Brannox::UserDefaults::setStandard(&store))
    {
        // Runs after every field exists, so the names go into the fake that the environments will
        // hand out.
        HotKeys::addNames(hotKeys);
    }
    // Puts back whichever store was standard before, so the next fixture starts from that store
    // and not from this one's.
    ~SettingsFixture() { Brannox::UserDefaults::setStandard(previous); }

    // Each call builds a fresh environment over the same preferences, fakes and counters. The
    // fourth entry is passed as null. The lambdas capture `this`, so the environment must not
    // outlive the fixture.
    SettingsContext::Environment environment(AppBundle bundle = AppBundle::main(), int year = 2026)
    {
        return {preferences,
                launchAtLogin,
                hotKeys,
                nullptr,
                std::move(bundle),
                year,
                [this] { ++widgetResets; },
                [this] { ++gathers; },
                [this] { ++updates; },
                [this] { ++contacts; },
                [this] { ++intros; },
                [this] { ++notificationRequests; },
                [this] { ++appearanceRequests; },
                [this] { ++quits; },
                [this](const QUrl& url) { opened.append(url); }};
    }

    Brannox::UserDefaults store;
    Brannox::UserDefaults* previous;
    FakeLaunchAtLogin launchAtLogin;
    FakeHotKeyService hotKeys;
    Preferences preferences{launchAtLogin};
    int widgetResets = 0;
    int gathers = 0;
    int updates = 0;
    int contacts = 0;
    int intros = 0;
    int notificationRequests = 0;
    int appearanceRequests = 0;
    int quits = 0;
    // URLs given to the open callback, kept in call order.
    QList<QUrl> opened;
};

} // namespace Tirvelle::Test
