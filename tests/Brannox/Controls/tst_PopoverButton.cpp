#include "Brannox/Controls/PopoverButtonState.h"
#include "Brannox/Controls/PopoverWindow.h"
#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

using Brannox::PopoverWindow;
using Tirvelle::Test::QmlScene;

// The popover button with its real popover window: a press outside closes the popover before
// the button acts, Escape closes it, and the 0.1 s reset decides what the next click does.
class PopoverButtonTest : public QObject
{
    Q_OBJECT

    static constexpr auto scene = R"(
Item {
    width: 400; height: 300
    property string heard
    PopoverButton {
        objectName: "button"
        x: 40; y: 40
        label: Component { Rectangle { implicitWidth: 40; implicitHeight: 30; color: "teal" } }
        content: Component {
            Rectangle { objectName: "content"; implicitWidth: 120; implicitHeight: 60 }
        }
        onPhaseChanged: (isPresented) => parent.heard += isPresented ? "+" : "-"
    }
})";

    struct Fixture
    {
        QmlScene scene{QByteArray(PopoverButtonTest::scene)};
        QQuickItem* button = scene.find(QStringLiteral("button"));
        PopoverWindow* popover = button ? button->findChild<PopoverWindow*>() : nullptr;
        QString heard() const { return scene.property("heard").toString(); }
        void clickButton() { QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centre()); }
        void pressOutside() { QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, {350, 250}); }
        QPoint centre() const { return QmlScene::centreOf(button); }
        static void waitPastReset()
        {
            QTest::qWait(Brannox::PopoverButtonState::resetDelayMs + 80);
        }
    };

private Q_SLOTS:
    void clicksOpenAndClose()
    {
        Fixture f;
        QVERIFY(f.scene.isReady());
        QVERIFY(f.popover);
        QVERIFY(!f.popover->isVisible());

        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+"));
        QVERIFY(f.popover->findChild<QQuickItem*>(QStringLiteral("content")));
        // Below the button, the arrow pointing at its centre.
        QCOMPARE(f.popover->arrowEdge(), PopoverWindow::Edge::Top);
        const QPoint buttonCentre = f.scene.window().mapToGlobal(f.centre());
        QCOMPARE(f.popover->x() + qRound(f.popover->arrowX()), buttonCentre.x());

        // The press of this click closes the popover first; the click then finds it closed.
        f.clickButton();
        QTRY_VERIFY(!f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-"));
        Fixture::waitPastReset();
        QVERIFY(!f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-"));

        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-+"));
    }

    void pressOutsideClosesAndOneClickReopens()
    {
        Fixture f;
        QVERIFY(f.scene.isReady());
        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        f.pressOutside();
        QVERIFY(!f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-"));
        Fixture::waitPastReset();
        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-+"));
    }

    void clickWithinTheResetDelayStaysClosed()
    {
        Fixture f;
        QVERIFY(f.scene.isReady());
        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        QTest::keyClick(f.popover, Qt::Key_Escape);
        QVERIFY(!f.popover->isVisible());
        f.clickButton(); // at once: turns the wish off, the popover stays closed
        QVERIFY(!f.popover->isVisible());
        Fixture::waitPastReset();
        QVERIFY(!f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-"));
        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+-+"));
    }

    void pressInsideThePopoverKeepsIt()
    {
        Fixture f;
        QVERIFY(f.scene.isReady());
        f.clickButton();
        QTRY_VERIFY(f.popover->isVisible());
        QTest::mouseClick(f.popover, Qt::LeftButton, {}, f.popover->bodyRect().center().toPoint());
        QVERIFY(f.popover->isVisible());
        QCOMPARE(f.heard(), QStringLiteral("+"));
    }

    // Where the popover goes for an anchor on a 1000 x 800 screen, its body 200 x 100.
    void layout_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("arrowOnTop");
        QTest::addColumn<qreal>("arrowX");

        QTest::newRow("below, centred")
            << QRectF(480, 100, 40, 30) << QRectF(400, 130, 200, 110) << true << 100.0;
        QTest::newRow("above when there is no room below")
            << QRectF(480, 700, 40, 30) << QRectF(400, 590, 200, 110) << false << 100.0;
        QTest::newRow("pushed in from the left edge, arrow still on the anchor")
            << QRectF(10, 100, 40, 30) << QRectF(4, 130, 200, 110) << true << 26.0;
        QTest::newRow("arrow kept off the rounded corner")
            << QRectF(0, 100, 10, 30) << QRectF(4, 130, 200, 110) << true << 20.0;
        QTest::newRow("pushed in from the right edge, arrow kept off the corner")
            << QRectF(960, 100, 40, 30) << QRectF(796, 130, 200, 110) << true << 180.0;
    }

    void layout()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QRectF, frame);
        QFETCH(bool, arrowOnTop);
        QFETCH(qreal, arrowX);

        const PopoverWindow::Layout layout =
            PopoverWindow::layoutFor(anchor, QSizeF(200, 100), QRectF(0, 0, 1000, 800));
        QCOMPARE(layout.frame, frame);
        QCOMPARE(layout.arrowEdge == PopoverWindow::Edge::Top, arrowOnTop);
        QCOMPARE(layout.arrowX, arrowX);

        // The window is cut to this outline without a compositor: the arrow's tip is in it, the
        // corner beside the arrow is not.
        const QPainterPath outline = PopoverWindow::outline(layout);
        const qreal tipY = arrowOnTop ? 1 : frame.height() - 1;
        QVERIFY(outline.contains(QPointF(arrowX, tipY)));
        QVERIFY(!outline.contains(QPointF(1, arrowOnTop ? PopoverWindow::arrowHeight + 1 : 1)));
    }
};

TIRVELLE_TEST_MAIN(PopoverButtonTest)
#include "tst_PopoverButton.moc"
