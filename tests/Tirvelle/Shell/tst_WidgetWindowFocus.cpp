/*
 * Checks that each widget window controller carries its own focus status bound to its own window,
 * and that the view inside the window's "widgetHost" item reads that same status through its
 * attached focus environment. Two controllers are made, then shown and activated in turn, so a
 * change of key window shows up in one status and not the other.
 */
#include "tests/Support/ItemTree.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Shell/WidgetWindowFixture.h"

#include "Tirvelle/Shell/WidgetQuickWindow.h"

#include "Brannox/Controls/WindowFocusEnvironment.h"
#include "Brannox/Controls/WindowFocusStatus.h"

#include <QQmlEngine>
#include <QQuickItem>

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
        WidgetWindowFixture fixture(false);
        auto first = fixture.makeController();
        auto second = fixture.makeController();
        for (auto* controller : {first.get(), second.get()}) {
            QVERIFY(controller->focusStatus());
            QCOMPARE(controller->focusStatus()->window(), controller->window());
        }
        QQuickItem* view = findItem(first->window()->contentItem(), u"widgetHost"_qs);
        QVERIFY(view);
        QVERIFY(!view->childItems().isEmpty());
        // The attached object is asked for with create set to true, so it exists even if the
        // view's QML never used it.
        auto* environment = qobject_cast<Brannox::WindowFocusEnvironment*>(
            qmlAttachedPropertiesObject<Brannox::WindowFocusEnvironment>(view->childItems().first(),
                                                                         true));
        QCOMPARE(environment->status(), first->focusStatus());
        QCOMPARE(environment->status()->isKeyWindow(), false);

        first->showWindow();
        second->showWindow();
        first->window()->requestActivate();
        // Activation reaches the window asynchronously, so QTRY keeps polling until the status
        // turns key or the wait times out.
        QTRY_VERIFY(environment->status()->isKeyWindow());
        QVERIFY(!second->focusStatus()->isKeyWindow());
        second->window()->requestActivate();
        QTRY_VERIFY(second->focusStatus()->isKeyWindow());
        // Activating the second window must take the key state from the first, which shows each
        // status follows only its own window.
        QVERIFY(!environment->status()->isKeyWindow());
    }
};

TIRVELLE_TEST_MAIN(TestWidgetWindowFocus)
#include "tst_WidgetWindowFocus.moc"
