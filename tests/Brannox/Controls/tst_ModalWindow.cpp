/*
 * Tests ModalWindow::makeModal, using a small QML content item that calls the attached
 * ModalWindow.modalDismiss either from a tap or from a function. A new window starts hidden,
 * frameless, on top and transparent, sized by the content's implicit size. Dismissing hides the
 * window first and then runs the finish function. The window is kept, so it can be shown and
 * dismissed again. Closing it directly, or dismissing from outside a modal window, runs nothing.
 * Dragging the background moves the window only while moving is switched on.
 */
#include "Brannox/Controls/ModalWindow.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

using Brannox::ModalWindow;
using Tirvelle::Test::QmlScene;

// The modal window: configured but not shown, sized by its content, closed (and kept) by
// `modalDismiss`, movable by its background.
class ModalWindowTest : public QObject
{
    Q_OBJECT

    // Content with a button that dismisses its window through the attached action.
    static std::unique_ptr<QQuickItem> makeContent(QQmlEngine& engine)
    {
        // The engine must already have qrc:/qt/qml on its import path so that "import Brannox"
        // resolves; every caller adds it before calling.
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Brannox
Rectangle {
    implicitWidth: 240; implicitHeight: 120
    function dismiss() { ModalWindow.modalDismiss() }
    Rectangle { objectName: "button"; x: 10; y: 10; width: 40; height: 20
        TapHandler { onTapped: parent.ModalWindow.modalDismiss() } }
})",
                          QUrl(QStringLiteral("file:///content/Content.qml")));
        // A component that failed to load only logs a warning. create() then returns null, so the
        // returned pointer is empty; madeButNotShown checks for this.
        if (!component.isReady())
            qWarning() << component.errorString();
        // qobject_cast also yields null if the root object is not a QQuickItem.
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(component.create()));
    }

private Q_SLOTS:
    void madeButNotShown()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        std::unique_ptr<QQuickItem> content = makeContent(engine);
        QVERIFY(content);
        // release() keeps the unique_ptr from deleting the content, and the empty second argument
        // gives no finish function.
        std::unique_ptr<ModalWindow> window(ModalWindow::makeModal(content.release(), {}));
        QVERIFY(!window->isVisible());
        // 240 by 120 is the content's implicitWidth and implicitHeight.
        QCOMPARE(window->size(), QSize(240, 120));
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        QVERIFY(window->flags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->color(), QColor(Qt::transparent));
        QVERIFY(window->isMovableByWindowBackground());
    }

    void dismissClosesThenFinishes()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QStringList log;
        // The lambda captures raw by reference and reads it only when it runs. raw is set right
        // after the window exists and before anything can dismiss it.
        ModalWindow* raw = nullptr;
        std::unique_ptr<ModalWindow> window(
            ModalWindow::makeModal(makeContent(engine).release(), [&log, &raw] {
                // Logging whether the window is still visible is what checks the order: close
                // first, then finish.
                log << (raw->isVisible() ? QStringLiteral("finish while open")
                                         : QStringLiteral("finish after close"));
            }));
        raw = window.get();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        QQuickItem* button = window->content()->findChild<QQuickItem*>(QStringLiteral("button"));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QmlScene::centreOf(button));
        // QTRY waits for the tap to be handled. The log must then hold exactly one entry.
        QTRY_COMPARE(log, QStringList{QStringLiteral("finish after close")});
        QVERIFY(!window->isVisible());

        // Kept: the owner can show it again, and each dismiss finishes once more.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QMetaObject::invokeMethod(window->content(), "dismiss");
        // The count is checked at once, without waiting, so dismissing through invokeMethod on the
        // same thread finishes synchronously.
        QCOMPARE(log.size(), 2);

        // Closing it directly does not finish.
        window->show();
        window->close();
        QCOMPARE(log.size(), 2);
    }

    void dismissOutsideAModalWindowDoesNothing()
    {
        QmlScene scene(R"(Item { function dismiss() { ModalWindow.modalDismiss() } })");
        QVERIFY(scene.isReady());
        QMetaObject::invokeMethod(scene.root(), "dismiss");
        QVERIFY(scene.window().isVisible());
    }

    void movableByBackground_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::newRow("movable") << true;
        QTest::newRow("moving switched off") << false;
    }

    void movableByBackground()
    {
        QFETCH(bool, movable);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        std::unique_ptr<ModalWindow> window(
            ModalWindow::makeModal(makeContent(engine).release(), {}));
        window->setMovableByWindowBackground(movable);
        // The start position is read after exposure rather than assumed to be (100, 100).
        window->setPosition(100, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QPoint start = window->position();

        // A press at (150, 80) followed by a move to (170, 90) is a drag of (20, 10) over the
        // background.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(150, 80));
        QTest::mouseMove(window.get(), QPoint(170, 90));
        // Where the pointer is after the window followed it.
        const QPoint release = movable ? QPoint(150, 80) : QPoint(170, 90);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, release);
        // A movable window ends up at start plus (20, 10). A window with moving switched off stays
        // where it was.
        QCOMPARE(window->position(), movable ? start + QPoint(20, 10) : start);
    }
};

TIRVELLE_TEST_MAIN(ModalWindowTest)
#include "tst_ModalWindow.moc"
