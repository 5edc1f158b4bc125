// Runs inside its own dbus-run-session (see CMakeLists.txt) against python3-dbusmock's
// notification server.
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Platform/FreedesktopNotificationCenter.h"
#include "tests/Support/TestMain.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

using namespace Brannox;

namespace {

// The control interface python3-dbusmock adds to the server object. GetCalls and EmitSignal go
// through it.
constexpr auto kMockInterface = "org.freedesktop.DBus.Mock";

// One call recorded by the server, with its arguments already unwrapped by plain.
struct Call
{
    QString method;
    QVariantList arguments;
};

// Unwraps nested QDBusVariants recursively and demarshals the two container types the tests read:
// a{sv} as a map (the hints) and as as a string list (the actions). Any other value is returned
// unchanged.
QVariant plain(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == "a{sv}")
            return qdbus_cast<QVariantMap>(argument);
        if (argument.currentSignature() == "as")
            return qdbus_cast<QStringList>(argument);
    }
    return value;
}

// What the mock server was asked, in order.
QList<Call> serverCalls(const QString& method)
{
    // Blocking call. The reply is an array of structures holding a timestamp, a method name and a
    // variant array of arguments, which is the order the loop below reads them.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.freedesktop.Notifications", "/org/freedesktop/Notifications", kMockInterface,
        "GetCalls"));
    QList<Call> calls;
    // With no server or on an error reply, the result is an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    const QDBusArgument argument = reply.arguments().at(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        argument.beginStructure();
        quint64 timestamp = 0;
        QString name;
        argument >> timestamp >> name;
        QVariantList arguments;
        argument.beginArray();
        while (!argument.atEnd()) {
            QDBusVariant element;
            argument >> element;
            arguments.append(plain(element.variant()));
        }
        argument.endArray();
        argument.endStructure();
        // Only calls with the requested name are kept, in the order the server recorded them.
        if (name == method)
            calls.append({name, arguments});
    }
    argument.endArray();
    return calls;
}

// Asks the server to emit a signal on its notifications interface. Each argument is wrapped in a
// QDBusVariant to fit the av the control method takes, and the signature gives the real types, for
// example "us" for an id and an action key.
void serverEmits(const QString& name, const QVariantList& arguments, const QString& signature)
{
    QVariantList wrapped;
    for (const QVariant& argument : arguments)
        wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       kMockInterface, "EmitSignal");
    call << QStringLiteral("org.freedesktop.Notifications") << name << signature << wrapped;
    QDBusConnection::sessionBus().call(call);
}

// Every test uses identifier ALARM-1, so a second delivery may replace the first. The body carries
// markup characters to test escaping, and the category is "alarm".
NotificationRequest alarmRequest(double seconds)
{
    return {"ALARM-1",
            {"Tirvelle", "<b>Wake</b> & go", "alarm", NotificationSound{"Alert"}},
            NotificationTrigger::timeInterval(seconds, false)};
}

} // namespace

class FreedesktopNotificationCenterTest : public QObject
{
    Q_OBJECT

    QProcess m_server;
    // The store the centre is built with. m_center is created only in initTestCase.
    UserDefaults m_store;
    std::unique_ptr<FreedesktopNotificationCenter> m_center;

    // Starts python3-dbusmock's notification_daemon template. extra passes template parameters,
    // and success waits until both the bus and the centre see the server.
    bool startServer(const QStringList& extra = {})
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The distribution's python3, which has python3-dbusmock.
        m_server.start("/usr/bin/python3",
                       QStringList{"-m", "dbusmock", "--template", "notification_daemon"} + extra);
        if (!m_server.waitForStarted(10000))
            return false;
        return serverSeen(true);
    }
    // The centre follows the bus's owner changes: wait until it has heard of this one.
    bool serverSeen(bool running)
    {
        // Tries up to 200 times, 25 ms apart, for about 5 s. The centre learns of owner changes
        // asynchronously, so both the bus registration and the centre's authorization must match.
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        for (int i = 0; i < 200; ++i) {
            if (bus->isServiceRegistered("org.freedesktop.Notifications") == running &&
                m_center->requestAuthorization() == running) {
                return true;
            }
            QTest::qWait(25);
        }
        return false;
    }
    void stopServer()
    {
        // serverSeen(false) lets the next test start with the centre knowing the server is gone.
        m_server.kill();
        m_server.waitForFinished(10000);
        serverSeen(false);
    }
    // Hands the request straight to the centre rather than through the context. Returns the id
    // from the second argument of delivered, or 0 after 5 s with no delivery; callers check that
    // the id is above 0.
    uint deliver(const NotificationRequest& request)
    {
        QSignalSpy delivered(m_center.get(), &FreedesktopNotificationCenter::delivered);
        m_center->deliver(request);
        if (!delivered.wait(5000))
            return 0;
        return delivered.first().at(1).toUInt();
    }

private Q_SLOTS:
    // The test needs a private bus with no notification server yet. The centre is registered with
    // the shared context, so context add() calls and responses pass through it.
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
                 "run under dbus-run-session");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY2(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
                     "org.freedesktop.Notifications"),
                 "the private bus must start without a notification server");
        m_center =
            std::make_unique<FreedesktopNotificationCenter>(QDBusConnection::sessionBus(), m_store);
        WidgetsContext::shared().setNotificationCenter(m_center.get());
    }
    void cleanupTestCase()
    {
        // Unregisters before m_center is destroyed with the test object.
        WidgetsContext::shared().setNotificationCenter(nullptr);
        stopServer();
    }

    // Runs first, before any server exists. add fails with "Not granted" and nothing is queued.
    void noServerIsNotGranted()
    {
        QCOMPARE(m_center->requestAuthorization().value_or(!false), false);
        const auto added = WidgetsContext::shared().add(alarmRequest(0.1));
        QVERIFY(!added);
        QCOMPARE(added.error(), QStringLiteral("Not granted"));
        QVERIFY(m_center->pendingRequests().isEmpty());
    }

    // Notify arguments follow the notification spec order: app name, replaces id, icon, summary,
    // body, actions, hints, timeout. Actions come in key and label pairs, with default/Open ahead
    // of the category's two.
    void notifyCarriesTitleBodyActionsAndSound()
    {
        QVERIFY(startServer());
        QCOMPARE(m_center->requestAuthorization().value_or(!true), true);
        m_center->setCategories({{"alarm", {{"Snooze", "Snooze", true}, {"Stop", "Stop", false}}}});

        QSignalSpy delivered(m_center.get(), &FreedesktopNotificationCenter::delivered);
        QVERIFY(WidgetsContext::shared().add(alarmRequest(0.1)));
        // The request stays pending until its 0.1 s trigger fires, then leaves the list.
        QCOMPARE(m_center->pendingRequests().size(), 1);
        QVERIFY(delivered.wait(5000));
        QVERIFY(m_center->pendingRequests().isEmpty());

        // The server was started in this test, so exactly one Notify has been recorded.
        const QList<Call> calls = serverCalls("Notify");
        QCOMPARE(calls.size(), 1);
        const QVariantList args = calls.first().arguments;
        QCOMPARE(args.size(), 8);
        QCOMPARE(args.at(1).toUInt(), 0u); // replaces nothing
        QCOMPARE(args.at(3).toString(), QStringLiteral("Tirvelle"));
        // This server renders markup in bodies, so the label's own "<" and "&" are escaped.
        QCOMPARE(args.at(4).toString(), QStringLiteral("&lt;b&gt;Wake&lt;/b&gt; &amp; go"));
        QCOMPARE(args.at(5).toStringList(),
                 QStringList({"default", "Open", "Snooze", "Snooze", "Stop", "Stop"}));
        QCOMPARE(args.at(6).toMap().value("sound-name").toString(), QStringLiteral("Alert"));
        QCOMPARE(args.at(7).toInt(), -1);
    }

    // Uses the server left running by the previous test. The second Notify carries the first id as
    // replaces id, and the server returns that same id.
    void sameIdentifierReplacesTheShownNotification()
    {
        const uint first = deliver(alarmRequest(1));
        QVERIFY(first > 0);
        const uint second = deliver(alarmRequest(1));
        QCOMPARE(second, first);
        QCOMPARE(serverCalls("Notify").last().arguments.at(1).toUInt(), first);
    }

    // The centre maps the signalled id back to the delivered request and passes a response to the
    // context, with the action key and the time it arrived.
    void actionsFromTheServerReachTheContext()
    {
        const uint id = deliver(alarmRequest(1));
        QVERIFY(id > 0);
        QSignalSpy responses(&WidgetsContext::shared(), &WidgetsContext::notificationResponse);

        serverEmits("ActionInvoked", {id, QStringLiteral("Snooze")}, "us");
        QVERIFY(responses.wait(5000));
        const auto response = responses.first().at(0).value<NotificationResponse>();
        QCOMPARE(response.actionIdentifier, QStringLiteral("Snooze"));
        QCOMPARE(response.request.identifier, QStringLiteral("ALARM-1"));
        QCOMPARE(response.request.content.categoryIdentifier, QStringLiteral("alarm"));
        // When it came, which tells a later answer from a replay of this one.
        QVERIFY(qAbs(response.date.secsTo(Clock::shared().now())) < 60);
        QCOMPARE(WidgetsContext::shared().latestNotificationResponse(), response);
    }

    // Sends three signals in order: a forged one from another connection, one from the server for
    // an unknown id, and a real one. Only the last may reach the context.
    void answersFromElsewhereAreIgnored()
    {
        const uint id = deliver(alarmRequest(1));
        QVERIFY(id > 0);
        QSignalSpy responses(&WidgetsContext::shared(), &WidgetsContext::notificationResponse);

        // Another client on the bus pretends to be the server.
        QDBusConnection intruder =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "intruder");
        QVERIFY(intruder.isConnected());
        QDBusMessage forged = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        forged << id << QStringLiteral("Stop");
        QVERIFY(intruder.send(forged));
        // Once the bus has answered this, it has passed the forged signal on.
        QCOMPARE(intruder
                     .call(QDBusMessage::createMethodCall("org.freedesktop.DBus",
                                                          "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus.Peer", "Ping"))
                     .type(),
                 QDBusMessage::ReplyMessage);
        // The server itself, for an id it never gave us.
        serverEmits("ActionInvoked", {id + 1000, QStringLiteral("Stop")}, "us");
        // A real answer afterwards shows that the two before were seen and dropped.
        serverEmits("ActionInvoked", {id, QStringLiteral("default")}, "us");
        QVERIFY(responses.wait(5000));
        QCOMPARE(responses.size(), 1);
        QCOMPARE(responses.first().at(0).value<NotificationResponse>().actionIdentifier,
                 QStringLiteral("default"));
        // Closes the named connection opened above.
        QDBusConnection::disconnectFromBus("intruder");
    }

    // After NotificationClosed the id is forgotten: an action for it is dropped, and the next
    // delivery gets a new id instead of replacing the old one.
    void closedNotificationsAreForgotten()
    {
        const uint id = deliver(alarmRequest(1));
        serverEmits("NotificationClosed", {id, 2u}, "uu");
        QSignalSpy responses(&WidgetsContext::shared(), &WidgetsContext::notificationResponse);
        serverEmits("ActionInvoked", {id, QStringLiteral("Stop")}, "us");
        // Shown anew, it no longer replaces the closed one; its own answer, signalled after the
        // one above, is the only one that arrives.
        const uint again = deliver(alarmRequest(1));
        QVERIFY(again > 0 && again != id);
        serverEmits("ActionInvoked", {again, QStringLiteral("default")}, "us");
        // Signals arrive asynchronously, so the test waits for the first response before counting.
        QTRY_VERIFY(!responses.isEmpty());
        QCOMPARE(responses.size(), 1);
        QCOMPARE(responses.first().at(0).value<NotificationResponse>().actionIdentifier,
                 QStringLiteral("default"));
    }

    // A new server knows nothing of the old one's ids; it must not answer for them, and a
    // server that shows bodies as plain text gets them unescaped.
    void newServerStartsClean()
    {
        // The id comes from the old server. Restarting with capabilities that lack body markup
        // must both drop that id and change escaping.
        const uint id = deliver(alarmRequest(1));
        QVERIFY(id > 0);
        stopServer();
        // --parameters sets the template's capability list to body and actions only.
        QVERIFY(startServer({"--parameters", R"({"capabilities": "body actions"})"}));
        QSignalSpy responses(&WidgetsContext::shared(), &WidgetsContext::notificationResponse);
        serverEmits("ActionInvoked", {id, QStringLiteral("Stop")}, "us");

        const uint fresh = deliver(alarmRequest(1));
        QVERIFY(fresh > 0);
        const QVariantList args = serverCalls("Notify").last().arguments;
        // 0 shows the old id was not offered for replacement.
        QCOMPARE(args.at(1).toUInt(), 0u);
        QCOMPARE(args.at(4).toString(), QStringLiteral("<b>Wake</b> & go"));
        // The answer to the new notification, signalled after the stale one, is the only one.
        serverEmits("ActionInvoked", {fresh, QStringLiteral("default")}, "us");
        QTRY_VERIFY(!responses.isEmpty());
        QCOMPARE(responses.size(), 1);
        QCOMPARE(responses.first().at(0).value<NotificationResponse>().actionIdentifier,
                 QStringLiteral("default"));
    }

    // A server that takes seconds to answer holds up nothing: the event loop turns while it
    // thinks, and the answer is taken when it comes. An action it signals for an id before
    // its answer has given us that id is dropped; one right after the answer is taken.
    void slowServerNeverStopsTheEventLoop()
    {
        // The script is started with 1.5, the delay its comment above describes, so m_server is
        // stopped first to leave the name free.
        stopServer();
        QProcess slow;
        slow.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        slow.start("/usr/bin/python3", {qEnvironmentVariable("TIRVELLE_SOURCE_DIR") +
                                            "/tests/Brannox/Platform/slow_notification_server.py",
                                        "1.5"});
        QVERIFY(slow.waitForStarted(10000));
        QVERIFY(serverSeen(true));

        // ticks counts 10 ms timer firings, so each gain shows the event loop turned.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);
        QSignalSpy delivered(m_center.get(), &FreedesktopNotificationCenter::delivered);
        QSignalSpy responses(&WidgetsContext::shared(), &WidgetsContext::notificationResponse);
        QByteArray heard;
        const auto hear = [&] {
            heard += slow.readAllStandardOutput();
            return heard;
        };
        QVERIFY(WidgetsContext::shared().add(alarmRequest(0.01)));
        // For GetCapabilities and then Notify, the test waits until the script's output ends with
        // the method name, then requires five more ticks with nothing delivered yet, showing the
        // centre is waiting without blocking.
        for (const QByteArray method : {"GetCapabilities\n", "Notify\n"}) {
            QTRY_VERIFY_WITH_TIMEOUT(hear().endsWith(method), 10000);
            const int before = ticks;
            QTRY_VERIFY(ticks >= before + 5);
            QVERIFY(delivered.isEmpty());
        }
        QVERIFY(delivered.wait(10000));
        // The expected single "prompt" response shows the action signalled before Notify's answer
        // was dropped, and the one right after it was taken.
        QTRY_COMPARE(responses.size(), 1);
        const auto response = responses.first().at(0).value<NotificationResponse>();
        QCOMPARE(response.actionIdentifier, QStringLiteral("prompt"));
        QCOMPARE(response.request.identifier, QStringLiteral("ALARM-1"));

        // Closing its input ends the script. The wait leaves the bus empty before cleanupTestCase
        // runs.
        slow.closeWriteChannel();
        QVERIFY(slow.waitForFinished(10000));
        QVERIFY(serverSeen(false));
    }
};

TIRVELLE_TEST_MAIN(FreedesktopNotificationCenterTest)
#include "tst_FreedesktopNotificationCenter.moc"
