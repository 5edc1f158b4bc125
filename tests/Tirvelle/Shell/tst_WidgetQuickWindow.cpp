#include "tests/Support/ItemTree.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/Shell/WidgetQuickWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

using namespace Tirvelle;
using namespace Tirvelle::Test;

namespace {

// One of each kind of item a widget's view is made of, side by side, 100 px wide each. Every
// item tells what the press did to it in `outcome`.
const char kView[] = R"(
import QtQuick
import QtQuick.Templates as T
import Brannox

Item {
    width: 1000
    height: 100

    MouseArea {
        objectName: "button"
        width: 100; height: 100
        property string outcome: ""
        onClicked: outcome = "clicked"
        onCanceled: outcome = "cancelled"
    }
    BackgroundClickArea {
        objectName: "background"
        x: 100; width: 100; height: 100
        property string outcome: ""
        onClicked: outcome = "clicked"
        onCanceled: outcome = "cancelled"
    }
    MouseArea {
        objectName: "ownDrag"
        x: 200; width: 100; height: 100
        property string outcome: ""
        property real startX
        onPressed: mouse => startX = mouse.x
        onPositionChanged: mouse => outcome = "moved " + Math.round(mouse.x - startX)
        onCanceled: outcome = "cancelled"
    }
    MouseArea {
        objectName: "margin"
        x: 300; width: 100; height: 100
        property string outcome: ""
        onPressed: mouse => mouse.accepted = false
    }
    T.Slider {
        objectName: "slider"
        x: 400; width: 100; height: 100
        readonly property string outcome: value > 0 ? "slid" : ""
        handle: Item {}
    }
    TextEdit {
        objectName: "text"
        x: 500; width: 100; height: 100
        text: "abcdefghijklmnop"
        font.pixelSize: 12
        selectByMouse: true
        readonly property string outcome: selectedText !== "" ? "selected" : ""
    }
    Item {
        objectName: "bare"
        x: 600; width: 100; height: 100
        readonly property string outcome: ""
    }
    Rectangle {
        objectName: "tap"
        x: 700; width: 100; height: 100
        readonly property string outcome: ""
        TapHandler {}
    }
    ListView {
        objectName: "list"
        x: 800; width: 100; height: 100
        orientation: ListView.Horizontal
        model: 20
        // A tap on an entry, as the emoji grid's.
        delegate: Rectangle { width: 30; height: 100; TapHandler {} }
        Component.onCompleted: contentX = 200
        readonly property string outcome: contentX < 200 ? "scrolled" : ""
    }
    ListView {
        objectName: "shortList"
        x: 900; width: 100; height: 100
        model: 2
        delegate: Rectangle { width: 100; height: 30; TapHandler {} }
        readonly property string outcome: ""
    }
}
)";

} // namespace

// A left press moved past the drag distance moves the widget's window only where no item of
// the view keeps it: on bare ground, beside what a mouse area takes, on a click target behind
// the controls, on a tap outside a list and on a list with nothing to scroll. Buttons and the
// views' own drags (a grid's reordering, sliders, text selection, a list's scrolling) keep their
// presses.
class TestWidgetQuickWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aDragMovesTheWindowOnlyWhereNoItemKeepsThePress_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("movesWindow");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("a button") << u"button"_qs << false << u"clicked"_qs;
        QTest::newRow("a click target behind the controls")
            << u"background"_qs << true << u"cancelled"_qs;
        QTest::newRow("a view's own drag") << u"ownDrag"_qs << false << u"moved 30"_qs;
        QTest::newRow("beside what a mouse area takes") << u"margin"_qs << true << QString();
        QTest::newRow("a slider") << u"slider"_qs << false << u"slid"_qs;
        QTest::newRow("text") << u"text"_qs << false << u"selected"_qs;
        QTest::newRow("bare ground") << u"bare"_qs << true << QString();
        QTest::newRow("a tap") << u"tap"_qs << true << QString();
        QTest::newRow("a tap in a list") << u"list"_qs << false << u"scrolled"_qs;
        QTest::newRow("a list with nothing to scroll") << u"shortList"_qs << true << QString();
    }
    void aDragMovesTheWindowOnlyWhereNoItemKeepsThePress()
    {
        QFETCH(QString, item);
        QFETCH(bool, movesWindow);
        QFETCH(QString, outcome);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kView, QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto* view = qobject_cast<QQuickItem*>(made.get());
        QVERIFY2(view, qPrintable(component.errorString()));

        WidgetQuickWindow window;
        window.setGeometry(200, 200, 900, 100);
        view->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy dragged(&window, &WidgetQuickWindow::dragged);
        QSignalSpy released(&window, &WidgetQuickWindow::leftMouseUp);

        QQuickItem* target = findItem(view, item);
        QVERIFY(target);
        // From the item's top left (the text's first line), 30 px to the right in steps: well
        // past the drag distance and still inside the item.
        const QPoint start = target->mapToScene(QPointF(20, 5)).toPoint();
        QTest::mousePress(&window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 6 && dragged.isEmpty(); ++step)
            QTest::mouseMove(&window, start + QPoint(5 * step, 0));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(30, 0));

        QCOMPARE(!dragged.isEmpty(), movesWindow);
        QCOMPARE(window.draggedPosition().has_value(), movesWindow);
        QCOMPARE(target->property("outcome").toString(), outcome);
        // The release is told whoever kept the press: it ends a click or a drag, and says
        // which.
        QCOMPARE(released.size(), 1);
        QCOMPARE(released.first().at(2).toBool(), movesWindow);
    }
};

TIRVELLE_TEST_MAIN(TestWidgetQuickWindow)
#include "tst_WidgetQuickWindow.moc"
