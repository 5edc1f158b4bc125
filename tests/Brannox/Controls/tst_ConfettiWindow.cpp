/*
 * Checks ConfettiWindow's choice of frame, its single window and its close deadlines, and the
 * one-burst behaviour of ConfettiView.qml. frameFor is tested as a static function over a list of
 * screen rectangles. The window tests build a ConfettiWindow on a FakeCompositingManager, whose
 * false argument means no compositor, and count visible ModalWindows among the top-level windows
 * to see what is really on screen. Deadlines run on a ManualClock installed as the shared clock,
 * so advance() fires them to the nanosecond.
 */
#include "Brannox/Controls/ConfettiWindow.h"
#include "Brannox/Controls/ModalWindow.h"
#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using Brannox::ConfettiWindow;
using Brannox::ModalWindow;
using Tirvelle::Test::FakeCompositingManager;
using namespace std::chrono_literals;

// One confetti window at a time, the size of the screen under the mouse, closed by the deadline
// of whichever show came first; none without a compositor; one burst, then the particle system
// is gone.
class ConfettiWindowTest : public QObject
{
    Q_OBJECT

    static int openConfettiWindows()
    {
        // Counts only visible top-level ModalWindows, so a window that is hidden but not yet
        // deleted does not count.
        int open = 0;
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (qobject_cast<const ModalWindow*>(window) && window->isVisible())
                ++open;
        }
        return open;
    }

private Q_SLOTS:
    void frame_data()
    {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QRect>("frame");

        QTest::newRow("mouse on the main screen") << QPoint(100, 100) << QRect(0, 0, 1920, 1080);
        QTest::newRow("mouse on the secondary screen, its own size")
            << QPoint(2000, 300) << QRect(1920, 0, 1280, 1024);
        // QRect(0, 0, 1920, 1080) ends at (1919, 1079), so this point is still on the first
        // screen.
        QTest::newRow("first screen's last pixel") << QPoint(1919, 1079) << QRect(0, 0, 1920, 1080);
        // The fallback is centred on the main screen given apart: its centre (640, 400) minus half
        // of 1920 by 1080 gives (-320, -140).
        QTest::newRow("outside every screen: 1920 x 1080 on the main screen")
            << QPoint(5000, 5000) << QRect(-960 + 640, -540 + 400, 1920, 1080);
    }

    void frame()
    {
        QFETCH(QPoint, mouse);
        QFETCH(QRect, frame);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        // The main screen is given apart, to show where the fallback is centred.
        QCOMPARE(ConfettiWindow::frameFor(screens, mouse, QRect(0, 0, 1280, 800)), frame);
    }

    void closeWithNothingOpen()
    {
        FakeCompositingManager compositing;
        ConfettiWindow confetti(compositing, 10s);
        // close() with no window open leaves currentWindow null.
        confetti.close();
        QCOMPARE(confetti.currentWindow(), nullptr);
    }

    void noCompositorNoConfetti()
    {
        FakeCompositingManager compositing(false);
        ConfettiWindow confetti(compositing, 10s);
        // With no compositor, show() makes no window at all.
        confetti.show();
        QCOMPARE(confetti.currentWindow(), nullptr);
        QCOMPARE(openConfettiWindows(), 0);
    }

    void windowCoversTheScreenAndLetsInputThrough()
    {
        FakeCompositingManager compositing;
        ConfettiWindow confetti(compositing, 10s);
        confetti.show();
        ModalWindow* window = confetti.currentWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), QGuiApplication::primaryScreen()->geometry());
        // The flags ask the window system to pass mouse input through the window and to give it no
        // focus.
        QVERIFY(window->flags() & Qt::WindowTransparentForInput);
        QVERIFY(window->flags() & Qt::WindowDoesNotAcceptFocus);
        QCOMPARE(window->color(), QColor(Qt::transparent));
        confetti.close();
        QCOMPARE(confetti.currentWindow(), nullptr);
        // currentWindow is cleared at once, but the window stops counting as visible only after
        // events run, hence QTRY.
        QTRY_COMPARE(openConfettiWindows(), 0);
    }

    // Shows at 0 and 5 s: the second show closes the first window at once; the first
    // deadline closes the second window at 10 s, before its own deadline at 15 s, which then
    // finds nothing.
    void secondShowReplacesAndTheFirstDeadlineClosesIt()
    {
        Tirvelle::Test::ManualClock clock;
        // Installs the manual clock as shared for this scope, so the window's deadlines wait on
        // clock.advance().
        Tirvelle::Test::SharedClockScope installed(clock);
        FakeCompositingManager compositing;
        ConfettiWindow confetti(compositing, ConfettiWindow::defaultCloseDelay);
        confetti.show();
        // QPointer, because the replaced window may be deleted; the check below accepts deleted or
        // hidden.
        QPointer<ModalWindow> first = confetti.currentWindow();
        clock.advance(5s);
        confetti.show();
        QPointer<ModalWindow> second = confetti.currentWindow();
        QVERIFY(second && second != first);
        QVERIFY(!first || !first->isVisible());
        QCOMPARE(openConfettiWindows(), 1);

        // Now at 10 s minus 1 ns: the second window is still current; the next nanosecond reaches
        // the first show's 10 s deadline.
        clock.advance(5s - 1ns);
        QCOMPARE(confetti.currentWindow(), second.data());
        clock.advance(1ns);
        QCOMPARE(confetti.currentWindow(), nullptr);
        QTRY_COMPARE(openConfettiWindows(), 0);
        clock.advance(5s); // the second show's deadline, at 15 s
        QCOMPARE(confetti.currentWindow(), nullptr);
        // No timer is left waiting on the clock once both deadlines have passed.
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    // One burst when the view appears, its particle system unloaded once the pieces are down.
    void oneBurstThenTheSystemIsUnloaded()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Controls/ConfettiView.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // An 800 by 600 screen and a life span of 300.
        std::unique_ptr<QObject> view(component.createWithInitialProperties(
            {{QStringLiteral("screenSize"), QSizeF(800, 600)}, {QStringLiteral("lifeSpan"), 300}}));
        QVERIFY(view);
        QCOMPARE(view->property("counter").toInt(), 1);
        QCOMPARE(view->property("num").toInt(), 100);
        // The expected radius is half the 800 width, and rainHeight the full 600 height.
        QCOMPARE(view->property("radius").toReal(), 400.0);
        QCOMPARE(view->property("rainHeight").toReal(), 600.0);
        QVERIFY(view->property("bursting").toBool());
        QVERIFY(view->findChild<QObject*>(QStringLiteral("confettiPieces")));

        // Connected by name, as the view's type is only known once its QML is loaded.
        QSignalSpy finished(view.get(), SIGNAL(burstFinished()));
        QVERIFY(finished.wait(3000));
        QVERIFY(!view->property("bursting").toBool());
        QTRY_COMPARE(view->findChild<QObject*>(QStringLiteral("confettiPieces")), nullptr);
        // A further 300 ms, the given life span, brings no second burst: still one finished signal
        // and counter 1.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(view->property("counter").toInt(), 1);
    }
};

TIRVELLE_TEST_MAIN(ConfettiWindowTest)
#include "tst_ConfettiWindow.moc"
