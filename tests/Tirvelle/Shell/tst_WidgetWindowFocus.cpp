#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowController.h"

#include "Brannox/Controls/WindowFocusEnvironment.h"
#include "Brannox/Controls/WindowFocusStatus.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TirvellePlugin)

using namespace Tirvelle;
using namespace Tirvelle::Test;

// Every widget window hands the views it hosts a focus status of its own window.
class TestWidgetWindowFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SampleWidget::registerKind(); }

    void theViewReadsBecameKeyWhenItsWindowIsFocused()
    {
        const QString screenID = u"6E0F1B4C-0000-4000-8000-000000000001"_qs;
        FakeDesktopServer server;
        server.setCoordinates(DesktopCoordinates(1080));
        server.setScreens({FakeDesktopServer::makeScreen(u"L"_qs, screenID, {0, 0, 1920, 1080})});
        FakeCompositingManager compositing(false);
        FakeLaunchAtLogin launchAtLogin;
        DesktopMonitor monitor(server);
        Preferences preferences(launchAtLogin);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        SampleWidget widget(false);
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.add({screenID, {100, 100}, QString()});
        });

        auto make = [&] {
            return std::make_unique<WidgetWindowController>(
                widget, screenID, std::nullopt,
                WidgetWindowEnvironment{server, monitor, preferences, engine, compositing});
        };
        auto first = make();
        auto second = make();
        for (auto* controller : {first.get(), second.get()}) {
            QVERIFY(controller->focusStatus());
            QCOMPARE(controller->focusStatus()->window(), controller->window());
        }
        QQuickItem* view = findItem(first->window()->contentItem(), u"widgetHost"_qs);
        QVERIFY(view);
        QVERIFY(!view->childItems().isEmpty());
        auto* environment = qobject_cast<Brannox::WindowFocusEnvironment*>(
            qmlAttachedPropertiesObject<Brannox::WindowFocusEnvironment>(view->childItems().first(),
                                                                         true));
        QCOMPARE(environment->status(), first->focusStatus());
        QCOMPARE(environment->status()->isKeyWindow(), false);

        first->showWindow();
        second->showWindow();
        first->window()->requestActivate();
        QTRY_VERIFY(environment->status()->isKeyWindow());
        QVERIFY(!second->focusStatus()->isKeyWindow());
        second->window()->requestActivate();
        QTRY_VERIFY(second->focusStatus()->isKeyWindow());
        QVERIFY(!environment->status()->isKeyWindow());
    }
};

TIRVELLE_TEST_MAIN(TestWidgetWindowFocus)
#include "tst_WidgetWindowFocus.moc"
