/*
 * Loads an inline QML scene whose plain items bind WindowFocusEnvironment.status, then reads each
 * binding back as the objectName of the WindowFocusStatus it holds. An item anywhere below a
 * KeyWindowModifier sees that modifier's windowFocusState, a nested modifier hides the outer one,
 * and items outside every modifier see nothing. Moving an item into the outer modifier and back
 * must update its binding with no other prompt.
 */
#include "Brannox/Controls/WindowFocusEnvironment.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

// Views inside the modifier see its focus status; views outside see none; the nearest
// modifier wins; moving a view in or out changes what it sees.
class KeyWindowModifierTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewsInsideSeeTheNearestStatus()
    {
        QQmlEngine engine;
        // Lets the Brannox and Tirvelle imports in the scene resolve from the module resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Brannox
import Tirvelle
Item {
    property WindowFocusStatus outer: WindowFocusStatus { objectName: "outer" }
    property WindowFocusStatus inner: WindowFocusStatus { objectName: "inner" }
    property var deep: deepView.seen
    property var nested: nestedView.seen
    property var outside: outsideView.seen
    property var moved: movedView.seen
    KeyWindowModifier {
        id: outerModifier
        objectName: "outerModifier"
        windowFocusState: outer
        Item { Item { id: deepView; property var seen: WindowFocusEnvironment.status } }
        KeyWindowModifier {
            windowFocusState: inner
            Item { id: nestedView; property var seen: WindowFocusEnvironment.status }
        }
    }
    Item { id: outsideView; property var seen: WindowFocusEnvironment.status }
    Item { id: movedView; objectName: "movedView"; property var seen: WindowFocusEnvironment.status }
}
)",
                          QUrl::fromLocalFile(QStringLiteral("/scene/Scene.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY(root);

        // A null value, or one that holds no WindowFocusStatus pointer, gives "none", so an absent
        // status compares like a named one.
        auto named = [](const QVariant& value) {
            auto* status = value.value<Brannox::WindowFocusStatus*>();
            return status ? status->objectName() : QStringLiteral("none");
        };
        // deepView sits two plain items below the modifier, so the status must reach through
        // intermediate items.
        QCOMPARE(named(root->property("deep")), QStringLiteral("outer"));
        QCOMPARE(named(root->property("nested")), QStringLiteral("inner"));
        QCOMPARE(named(root->property("outside")), QStringLiteral("none"));
        QCOMPARE(named(root->property("moved")), QStringLiteral("none"));

        auto* moved = root->findChild<QQuickItem*>(QStringLiteral("movedView"));
        auto* modifier = root->findChild<QQuickItem*>(QStringLiteral("outerModifier"));
        QVERIFY(moved && modifier);
        // Moves the item under the modifier's first child item; the root's "moved" property must
        // follow through the binding alone.
        moved->setParentItem(modifier->childItems().constFirst());
        QCOMPARE(named(root->property("moved")), QStringLiteral("outer"));
        moved->setParentItem(qobject_cast<QQuickItem*>(root.get()));
        QCOMPARE(named(root->property("moved")), QStringLiteral("none"));
    }
};

TIRVELLE_TEST_MAIN(KeyWindowModifierTest)
#include "tst_KeyWindowModifier.moc"
