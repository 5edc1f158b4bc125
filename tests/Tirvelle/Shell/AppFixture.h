#pragma once

#include "Tirvelle/Shell/AppContext.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeHotKeyService.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FakeStatusItem.h"

#include <memory>

namespace Tirvelle::Test {

/// The application's backends as fakes over one 1920x1080 screen, an empty settings store of
/// the test's own (installed while the fixture lives) and a log the test can read.
struct AppFixture
{
    /// A stored list this build cannot read, so nothing is drawn and it comes back unchanged.
    static QString storedList() { return QStringLiteral(R"([{"type":"hologram","n":1}])"); }

    AppFixture()
        : previousStore(Brannox::UserDefaults::setStandard(&store))
    {
        Brannox::Sherlog::clear();
        previousSink = Brannox::Sherlog::setSink(log);
        server.setCoordinates(DesktopCoordinates(1080));
        server.setScreens({FakeDesktopServer::makeScreen(
            QStringLiteral("S"), QStringLiteral("6E0F1B4C-0000-4000-8000-000000000001"),
            {0, 0, 1920, 1080})});
        server.setMouseLocation({500, 500});
    }
    ~AppFixture()
    {
        Brannox::Sherlog::setSink(previousSink);
        Brannox::UserDefaults::setStandard(previousStore);
    }

    /// A later start: the first-run set was made and the list is stored.
    void storeLaterStart()
    {
        store.setObject(QStringLiteral("kUserDefaultsCreateDefault"), true);
        store.setObject(QStringLiteral("kUserdefaultsWidgets"), storedList());
    }

    AppContext::Services services(QProcessEnvironment environment = {})
    {
        return {
            statusItem,  hotKeys,  launchAtLogin, &server,
            compositing, question, environment,   [this](const QUrl& url) { opened.append(url); }};
    }

    Brannox::UserDefaults store;
    /// What the application opened in the user's programs.
    QList<QUrl> opened;
    Brannox::UserDefaults* previousStore;
    std::shared_ptr<FakeLogSink> log = std::make_shared<FakeLogSink>();
    std::shared_ptr<Brannox::LogSink> previousSink;
    FakeStatusItem statusItem;
    FakeHotKeyService hotKeys;
    FakeLaunchAtLogin launchAtLogin;
    FakeDesktopServer server;
    FakeCompositingManager compositing{true};
    WidgetsScreen::HiddenWidgetsQuestion question = [] {
        return WidgetsScreen::HiddenWidgetsAnswer{true, false};
    };
};

} // namespace Tirvelle::Test
