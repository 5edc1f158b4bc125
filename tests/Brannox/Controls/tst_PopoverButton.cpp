#include "Brannox/Controls/PopoverButtonState.h"
#include "Brannox/Controls/PopoverWindow.h"
#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeKeyboardFocus.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

using Brannox::PopoverWindow;
using Tirvelle::Test::FakeKeyboardFocus;
using Tirvelle::Test::QmlScene;

// The popover button with its real popover window: a press outside closes the popover before
// the button acts, Escape closes it, and the 0.1 s reset decides what the next click does. A
// choice in it or Escape hands the keyboard back to the button's window; a press elsewhere
// leaves it to what was pressed.
class PopoverButtonTest : public QObject
{
    Q_OBJECT

    static constexpr auto scene = R"(
Item {
    width: 400; height: 300
    property string heard
    PopoverButton {
        id: button
        objectName: "button"
        x: 40; y: 40
        label: Component { Rectangle { implicitWidth: 40; implicitHeight: 30; color: "teal" } }
        content: Component {
            Rectangle {
                objectName: "content"; implicitWidth: 120; implicitHeight: 60
                MouseArea {
                    objectName: "choice"
                    x: 90; width: 30; height: 60
                    onClicked: button.dismissPopover()
                }
            }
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
            QTest::qWait(Brannox::PopoverButtonState::resetDelayMs + 150);
        }
    };

private Q_SLOTS:
    // Real clicks and keys on the button and its popover window. Steps: "click" (on the
    // button), "outside" (a click elsewhere in the button's window), "inside" (a click in the
    // popover), "choose" (a click on a choice in the popover, which closes it), "escape" (in
    // the popover), "wait" (past the 0.1 s reset). After each step the popover is shown ("1")
    // or not ("0"); the owner hears "+" for each opening and "-" for each closing; the keyboard
    // is handed back to the button's window `handedBack` times.
    void opensAndCloses_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<int>("handedBack");

        QTest::newRow("click opens, click closes, click opens")
            << QStringList{"click", "click", "wait", "click"} << "1001"
            << "+-+" << 0;
        QTest::newRow("press outside closes, one click reopens")
            << QStringList{"click", "outside", "wait", "click"} << "1001"
            << "+-+" << 0;
        QTest::newRow("click within the reset delay after Escape stays closed")
            << QStringList{"click", "escape", "click", "wait", "click"} << "10001"
            << "+-+" << 1;
        QTest::newRow("click within the reset delay after an outside press stays closed")
            << QStringList{"click", "outside", "click", "wait", "click"} << "10001"
            << "+-+" << 0;
        QTest::newRow("press inside keeps it") << QStringList{"click", "inside"} << "11"
                                               << "+" << 0;
        QTest::newRow("a choice closes it, twice")
            << QStringList{"click", "choose", "wait", "click", "choose"} << "10010"
            << "+-+-" << 2;
    }

    void opensAndCloses()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QString, heard);
        QFETCH(int, handedBack);

        Fixture f;
        QVERIFY(f.scene.isReady());
        QVERIFY(f.popover);
        QVERIFY(!f.popover->isVisible());
        FakeKeyboardFocus keyboard;
        f.popover->setKeyboardFocus(&keyboard);
        QString seen;
        for (const QString& step : steps) {
            if (step == QLatin1String("click"))
                f.clickButton();
            else if (step == QLatin1String("outside"))
                f.pressOutside();
            else if (step == QLatin1String("inside"))
                QTest::mouseClick(f.popover, Qt::LeftButton, {},
                                  f.popover->bodyRect().center().toPoint());
            else if (step == QLatin1String("choose"))
                QTest::mouseClick(f.popover, Qt::LeftButton, {},
                                  f.popover->findChild<QQuickItem*>(QStringLiteral("choice"))
                                      ->mapToScene({15, 30})
                                      .toPoint());
            else if (step == QLatin1String("escape"))
                QTest::keyClick(f.popover, Qt::Key_Escape);
            else
                Fixture::waitPastReset();
            seen += f.popover->isVisible() ? u'1' : u'0';
        }
        QCOMPARE(seen, shown);
        QCOMPARE(f.heard(), heard);
        QCOMPARE(keyboard.handOvers.size(), handedBack);
        for (const FakeKeyboardFocus::HandOver& handOver : std::as_const(keyboard.handOvers)) {
            QCOMPARE(handOver.window.data(), static_cast<QWindow*>(&f.scene.window()));
            // Stamped with the user's event that closed it.
            QVERIFY(handOver.userTime > 0);
        }
    }

    // Below the button, with its content, the arrow pointing at the button's centre.
    void placedAtTheButton()
    {
        Fixture f;
        QVERIFY(f.scene.isReady());
        f.clickButton();
        QVERIFY(f.popover->isVisible());
        QVERIFY(f.popover->findChild<QQuickItem*>(QStringLiteral("content")));
        QCOMPARE(f.popover->arrowEdge(), PopoverWindow::Edge::Top);
        const QPoint buttonCentre = f.scene.window().mapToGlobal(f.centre());
        QCOMPARE(f.popover->x() + qRound(f.popover->arrowX()), buttonCentre.x());
        QCOMPARE(f.popover->y(), f.scene.window().mapToGlobal(QPoint(0, 40 + 30)).y());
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
