/*
 * Qt Test cases for the process-wide WidgetsContext: one instance however many threads ask for it,
 * visible to QML, and passing notification requests to a FakeNotificationCenter. init runs before
 * each case. It resets the fake centre to granted with no errors, installs it again, and gives
 * Sherlog a fresh FakeLogSink, so counts and log lines start from zero. add returns a
 * value-or-error result read through error(). addAsync reports later, so its cases wait on the
 * event loop.
 */
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Resources/ColorResource.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/StandardOutputCapture.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryFile>
#include <QThread>

#include <unistd.h>

using Tirvelle::Test::captureStdout;
using namespace Brannox;
using Tirvelle::Test::FakeLogSink;
using Tirvelle::Test::FakeNotificationCenter;

namespace {

// One fixed request with a one-second, non-repeating time trigger. Its identifier is matched again
// in the response test.
NotificationRequest timerRequest()
{
    return {"org.tirvelle.Tirvelle-timer",
            {"🍝 Pasta ready", "Your time is done", {}, NotificationSound::defaultSound()},
            NotificationTrigger::timeInterval(1, false)};
}

} // namespace

class WidgetsContextTest : public QObject
{
    Q_OBJECT

    FakeNotificationCenter m_center;
    std::shared_ptr<FakeLogSink> m_log;

private Q_SLOTS:
    // The centre is reset before it is installed again, and m_log is replaced for each case, so
    // lines() holds only this case's output.
    void init()
    {
        m_center.authorization = true;
        m_center.addError.clear();
        m_center.added.clear();
        m_center.authorizationRequests = 0;
        WidgetsContext::shared().setNotificationCenter(&m_center);
        m_log = std::make_shared<FakeLogSink>();
        Sherlog::setSink(m_log);
        Sherlog::clear();
    }

    // Eight threads race for the first call of shared(). All must get the same address, and the
    // object must live on the application thread, not on whichever thread first asked.
    void sharedIsOneInstanceAcrossThreads()
    {
        QList<WidgetsContext*> seen(8, nullptr);
        QList<QThread*> threads;
        for (int i = 0; i < 8; ++i)
            threads.append(QThread::create([&seen, i] { seen[i] = &WidgetsContext::shared(); }));
        for (QThread* thread : threads)
            thread->start();
        for (QThread* thread : threads) {
            // The five-second limit makes a hang fail the test instead of blocking it.
            QVERIFY(thread->wait(5000));
            delete thread;
        }
        for (WidgetsContext* context : seen)
            QCOMPARE(context, &WidgetsContext::shared());
        QCOMPARE(WidgetsContext::shared().thread(), qApp->thread());
    }

    void startsWithTheAccentColourAndNoSandbox()
    {
        QCOMPARE(WidgetsContext::shared().defaultColor(), ColorResource{"AccentColor"}.color());
        QVERIFY(!WidgetsContext::shared().isSandboxed());
    }

    // The QML property is bound to WidgetsContext.defaultColor. The second setDefaultColor must
    // therefore reach an object that already exists, which a QML binding does only when the
    // property signals its change.
    void qmlSeesTheSharedContext()
    {
        WidgetsContext::shared().setDefaultColor(QColor("#123456"));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brannox\n"
                          "QtObject { property color c: WidgetsContext.defaultColor }",
                          QUrl::fromLocalFile(QStringLiteral("/probe/Probe.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QCOMPARE(object->property("c").value<QColor>(), QColor("#123456"));
        WidgetsContext::shared().setDefaultColor(QColor("#654321"));
        QCOMPARE(object->property("c").value<QColor>(), QColor("#654321"));
    }

    // Authorization is asked on every add, not remembered. Two adds with the same identifier still
    // leave one pending request in the fake.
    void addAsksForAuthorisationEveryTime()
    {
        QVERIFY(WidgetsContext::shared().add(timerRequest()));
        QVERIFY(WidgetsContext::shared().add(timerRequest()));
        QCOMPARE(m_center.authorizationRequests, 2);
        QCOMPARE(m_center.pendingRequests().size(), 1);
    }

    // Three ways to fail: authorization answered false gives "Not granted", an authorization error
    // passes its text through, and an error from adding passes its text through.
    void refusalsAndErrors_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("authorizationError");
        QTest::addColumn<QString>("addError");
        QTest::addColumn<QString>("error");
        QTest::newRow("no server") << false << ""
                                   << ""
                                   << "Not granted";
        QTest::newRow("no bus") << true << "No session bus"
                                << ""
                                << "No session bus";
        QTest::newRow("centre refuses") << true << ""
                                        << "Broken"
                                        << "Broken";
    }
    void refusalsAndErrors()
    {
        QFETCH(bool, granted);
        QFETCH(QString, authorizationError);
        QFETCH(QString, addError);
        QFETCH(QString, error);
        // An empty authorizationError means a plain yes/no answer; otherwise the result holds that
        // error.
        m_center.authorization = authorizationError.isEmpty()
                                     ? std::expected<bool, QString>(granted)
                                     : std::unexpected(authorizationError);
        m_center.addError = addError;
        const auto added = WidgetsContext::shared().add(timerRequest());
        QVERIFY(!added);
        QCOMPARE(added.error(), error);
        QVERIFY(m_center.added.isEmpty());
    }

    // Fire and forget: the refusal reaches standard output and, unlike before, the log.
    void addAsyncReportsRefusalOnStdoutAndInTheLog()
    {
        // captureStdout sees only what is printed while its function runs, hence the wait inside
        // it.
        m_center.authorization = false;
        const QString out = captureStdout([] {
            WidgetsContext::shared().addAsync(timerRequest());
            QTest::qWait(20);
        });
        QCOMPARE(out, QStringLiteral("Not granted\n"));
        QVERIFY(m_center.added.isEmpty());
        QCOMPARE(m_log->lines().size(), 1);
        QCOMPARE(m_log->lines().first().level, LogLevel::Warning);
        QVERIFY(m_log->lines().first().text.contains("Not granted"));
    }

    // addAsync returns before the centre is called. QTRY_COMPARE then runs the event loop until
    // the add arrives, and success writes nothing to the log.
    void addAsyncReturnsAtOnce()
    {
        WidgetsContext::shared().addAsync(timerRequest());
        QVERIFY(m_center.added.isEmpty());
        QTRY_COMPARE(m_center.added.size(), 1);
        QVERIFY(m_log->lines().isEmpty());
    }

    // A new observer is called at once with the latest response. That value is nullopt only if no
    // earlier case produced a response, because the shared context keeps it across cases.
    void responsesReachObserversCurrentValueFirst()
    {
        WidgetsContext& context = WidgetsContext::shared();
        QObject owner;
        QList<std::optional<NotificationResponse>> seen;
        context.observeNotificationResponses(
            &owner, [&seen](const std::optional<NotificationResponse>& r) { seen.append(r); });
        if (!context.latestNotificationResponse())
            QCOMPARE(seen, QList<std::optional<NotificationResponse>>({std::nullopt}));
        seen.clear();

        m_center.add(timerRequest());
        // The fake's response reaches the observer before respond returns and carries the original
        // request back.
        m_center.respond("org.tirvelle.Tirvelle-timer", "default");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first()->actionIdentifier, QStringLiteral("default"));
        QCOMPARE(seen.first()->request.content.title, QStringLiteral("🍝 Pasta ready"));

        // A late subscriber gets the latest response at once.
        QObject late;
        std::optional<NotificationResponse> first;
        context.observeNotificationResponses(
            &late, [&first](const std::optional<NotificationResponse>& r) {
                // Keeps only the first call, which is the current value replayed on subscribing.
                if (!first)
                    first = r;
            });
        QVERIFY(first);
        QCOMPARE(first->request.identifier, QStringLiteral("org.tirvelle.Tirvelle-timer"));

        // A centre taken away no longer feeds the stream.
        context.setNotificationCenter(nullptr);
        // Once the centre is removed, its responses no longer reach observers, and add fails with
        // "Not granted" just as when authorization is refused.
        m_center.respond("x", "Stop");
        QCOMPARE(seen.size(), 1);
        QCOMPARE(context.add(timerRequest()).error(), QStringLiteral("Not granted"));
    }
};

TIRVELLE_TEST_MAIN(WidgetsContextTest)
#include "tst_WidgetsContext.moc"
