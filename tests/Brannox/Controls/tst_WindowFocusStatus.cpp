/*
 * Drives WindowFocusStatus through a KeyWindowNotifier. Notifications come either from post calls
 * by hand or, when the notifier is built with true, from real window activation. The status
 * watches one window. The tests record its isKeyWindow value after each step and count
 * isKeyWindowChanged signals with a QSignalSpy. The data rows require every became-key of a real
 * window to be announced, even without a change in value. Resigns of other windows, and
 * notifications for non-windows or null, are not announced.
 */
#include "Brannox/Controls/KeyWindowNotifier.h"
#include "Brannox/Controls/WindowFocusStatus.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>
#include <QWindow>

using Brannox::KeyWindowNotifier;
using Brannox::WindowFocusStatus;

// The status follows key-window notifications only; the notifier turns focus changes into them.
class WindowFocusStatusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each step posts one notification ("+A" became key, "-A" resigned, "+obj" a non-window,
    // "+null" no object); the status watches window A (or nothing with "none").
    void followsNotifications_data()
    {
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QStringList>("steps");
        // values has one character per step, 1 when the status reports key after that step.
        // announcements is the total number of isKeyWindowChanged signals.
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("announcements");

        QTest::newRow("already key: false until a window becomes key")
            << "A" << QStringList{} << "" << 0;
        QTest::newRow("own window becomes key") << "A" << QStringList{"+A"} << "1" << 1;
        QTest::newRow("another window becoming key clears it without a resign")
            << "A" << QStringList{"+A", "+B"} << "10" << 2;
        // A's late resign is announced though the value stays false, which makes three signals.
        QTest::newRow("late resign of the own window after another became key")
            << "A" << QStringList{"+A", "+B", "-A"} << "100" << 3;
        QTest::newRow("resign of another window changes nothing")
            << "A" << QStringList{"+A", "-B"} << "11" << 1;
        QTest::newRow("own resign") << "A" << QStringList{"+A", "-A"} << "10" << 2;
        QTest::newRow("object that is not a window")
            << "A" << QStringList{"+A", "+obj", "-obj"} << "111" << 1;
        QTest::newRow("missing object") << "A" << QStringList{"+A", "+null", "-null"} << "111" << 1;
        // With no window watched the value stays false. Each of the three became-key steps is
        // still announced, and the resign is not.
        QTest::newRow("no window: false, announced on every became-key")
            << "none" << QStringList{"+A", "+B", "-B", "+A"} << "0000" << 3;
        QTest::newRow("assignment announced even without a change")
            << "A" << QStringList{"+B", "+B"} << "00" << 2;
    }

    void followsNotifications()
    {
        QFETCH(QString, watched);
        QFETCH(QStringList, steps);
        QFETCH(QString, values);
        QFETCH(int, announcements);

        // Built with false, the notifier changes only through the post calls below.
        KeyWindowNotifier notifier(false);
        QWindow a;
        QWindow b;
        QObject notAWindow;
        WindowFocusStatus status(watched == QLatin1String("A") ? &a : nullptr, &notifier);
        QSignalSpy announced(&status, &WindowFocusStatus::isKeyWindowChanged);
        QCOMPARE(status.isKeyWindow(), false);

        QString seen;
        for (const QString& step : steps) {
            const QString name = step.mid(1);
            // "null" and any name not listed map to nullptr, which is passed to the notifier as
            // is.
            QObject* object = name == QLatin1String("A")     ? static_cast<QObject*>(&a)
                              : name == QLatin1String("B")   ? &b
                              : name == QLatin1String("obj") ? &notAWindow
                                                             : nullptr;
            if (step.startsWith(QLatin1Char('+')))
                notifier.postDidBecomeKey(object);
            else
                notifier.postDidResignKey(object);
            seen += status.isKeyWindow() ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(seen, values);
        QCOMPARE(announced.count(), announcements);
    }

    void windowGoneFirst()
    {
        KeyWindowNotifier notifier(false);
        QWindow other;
        auto window = std::make_unique<QWindow>();
        WindowFocusStatus status(window.get(), &notifier);
        notifier.postDidBecomeKey(window.get());
        QVERIFY(status.isKeyWindow());
        // Destroying the window makes status.window() report nullptr. The spy is created
        // afterwards, so only later notifications count.
        window.reset();
        QCOMPARE(status.window(), nullptr);
        QSignalSpy announced(&status, &WindowFocusStatus::isKeyWindowChanged);
        notifier.postDidResignKey(&other);
        QCOMPARE(announced.count(), 0);
        // Another window becoming key is still announced once, and the value stays false.
        notifier.postDidBecomeKey(&other);
        QCOMPARE(status.isKeyWindow(), false);
        QCOMPARE(announced.count(), 1);
    }

    // The application's own focus changes: the window that had focus resigns before the new
    // one becomes key.
    void notifierFollowsTheApplicationFocus()
    {
        // Built with true, the notifier follows the application's real focus changes.
        KeyWindowNotifier notifier(true);
        QStringList log;
        // Each notification is logged as + or - followed by the object's name.
        connect(&notifier, &KeyWindowNotifier::didBecomeKey, this,
                [&log](QObject* o) { log << "+" + o->objectName(); });
        connect(&notifier, &KeyWindowNotifier::didResignKey, this,
                [&log](QObject* o) { log << "-" + o->objectName(); });
        QWindow a;
        a.setObjectName(QStringLiteral("A"));
        QWindow b;
        b.setObjectName(QStringLiteral("B"));
        WindowFocusStatus statusA(&a, &notifier);
        WindowFocusStatus statusB(&b, &notifier);

        a.show();
        a.requestActivate();
        // QTRY_VERIFY polls, because activation reaches the window later.
        QTRY_VERIFY(statusA.isKeyWindow());
        b.show();
        b.requestActivate();
        QTRY_VERIFY(statusB.isKeyWindow());
        QVERIFY(!statusA.isKeyWindow());
        // Entries before the first +A are skipped. After it, A must resign before B becomes key.
        QCOMPARE(log.mid(log.indexOf(QStringLiteral("+A"))), (QStringList{"+A", "-A", "+B"}));
    }
};

TIRVELLE_TEST_MAIN(WindowFocusStatusTest)
#include "tst_WindowFocusStatus.moc"
