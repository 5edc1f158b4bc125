#include "Brannox/Controls/PopoverWindow.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QElapsedTimer>

using Brannox::PopoverWindow;
using Tirvelle::Test::QmlScene;

// The toast shows its message in a popover under its parent and hides itself: after its
// duration, on a click, and by each showing's own deadline.
class ToastTest : public QObject
{
    Q_OBJECT

    static QByteArray scene(const QByteArray& duration, const QByteArray& message = "Copied!")
    {
        return "Item {\n width: 400; height: 300\n"
               " Rectangle { objectName: 'target'; x: 150; y: 40; width: 100; height: 30\n"
               "  Toast { objectName: 'toast'; message: '" +
               message + "'; duration: " + duration + " } } }";
    }

    static PopoverWindow* popoverOf(QObject* toast) { return toast->findChild<PopoverWindow*>(); }

private Q_SLOTS:
    void hidesAfterItsDuration()
    {
        QmlScene scene(ToastTest::scene("0.3"));
        QVERIFY(scene.isReady());
        QObject* toast = scene.find<QObject>(QStringLiteral("toast"));
        PopoverWindow* popover = popoverOf(toast);
        QVERIFY(popover);

        QElapsedTimer clock;
        clock.start();
        toast->setProperty("isShowing", true);
        QVERIFY(popover->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!toast->property("isShowing").toBool(), 3000);
        QVERIFY(clock.elapsed() >= 290);
        QVERIFY(!popover->isVisible());
    }

    void clickHidesAtOnce()
    {
        QmlScene scene(ToastTest::scene("0.4"));
        QVERIFY(scene.isReady());
        QObject* toast = scene.find<QObject>(QStringLiteral("toast"));
        PopoverWindow* popover = popoverOf(toast);
        toast->setProperty("isShowing", true);
        QVERIFY(popover->isVisible());
        QTest::mouseClick(popover, Qt::LeftButton, {}, popover->bodyRect().center().toPoint());
        QTRY_VERIFY(!toast->property("isShowing").toBool());
        // The hide scheduled at its appearance still runs and changes nothing.
        QTest::qWait(500);
        QVERIFY(!toast->property("isShowing").toBool());
    }

    // Each showing schedules its own hide and none is cancelled: the first deadline (1 s) ends
    // the second showing (made at 0.6 s) long before its own deadline (1.6 s).
    void earlierDeadlineEndsALaterShowing()
    {
        QmlScene scene(ToastTest::scene("1.0"));
        QVERIFY(scene.isReady());
        QObject* toast = scene.find<QObject>(QStringLiteral("toast"));
        QElapsedTimer clock;
        clock.start();
        toast->setProperty("isShowing", true);
        QTest::qWait(600);
        toast->setProperty("isShowing", false);
        toast->setProperty("isShowing", true);
        QTRY_VERIFY_WITH_TIMEOUT(!toast->property("isShowing").toBool(), 3000);
        QVERIFY2(clock.elapsed() < 1450, qPrintable(QString::number(clock.elapsed())));
    }

    void zeroDurationHidesOnTheNextPass()
    {
        QmlScene scene(ToastTest::scene("0"));
        QVERIFY(scene.isReady());
        QObject* toast = scene.find<QObject>(QStringLiteral("toast"));
        toast->setProperty("isShowing", true);
        QVERIFY(toast->property("isShowing").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!toast->property("isShowing").toBool(), 500);
    }

    // The message is shown as it is: no translation, no markup.
    void messageIsLiteral()
    {
        QmlScene scene(ToastTest::scene("5", "<b>Copied!</b>"));
        QVERIFY(scene.isReady());
        QObject* toast = scene.find<QObject>(QStringLiteral("toast"));
        toast->setProperty("isShowing", true);
        PopoverWindow* popover = popoverOf(toast);
        QQuickItem* text = nullptr;
        for (QQuickItem* item : popover->findChildren<QQuickItem*>()) {
            if (item->property("text").toString() == QLatin1String("<b>Copied!</b>"))
                text = item;
        }
        QVERIFY(text);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // Under its parent, the arrow on the bubble's top edge pointing at the parent's centre.
        const QQuickItem* target = scene.find(QStringLiteral("target"));
        QCOMPARE(popover->arrowEdge(), PopoverWindow::Edge::Top);
        const QPointF centre = target->mapToGlobal(QPointF(target->width() / 2, target->height()));
        QCOMPARE(popover->position() + QPoint(qRound(popover->arrowX()), 0), centre.toPoint());
    }
};

TIRVELLE_TEST_MAIN(ToastTest)
#include "tst_Toast.moc"
