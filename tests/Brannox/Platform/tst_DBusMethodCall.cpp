/*
 * Tests DBusMethodCall against a Python echo peer started on a private session bus. It checks how
 * arguments are marshalled or dropped, how error replies, missing peers and unopened connections
 * become error texts, and how DBusValue replies are read. Qt Test runs initTestCase first, which
 * installs a fake log sink and starts the bus. Each later slot builds its call on that bus's
 * connection and reads the std::expected result, often through described.
 */
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Platform/DBusMethodCall.h"

#include <QDBusMessage>

using namespace Brannox;

namespace {

const QString service = QStringLiteral("org.tirvelle.test.Echo");
const QString path = QStringLiteral("/org/tirvelle/test/Echo");
const QString interface = QStringLiteral("org.tirvelle.test.Echo");

// enumerationsGoByTheirRawValue expects RepeatChoice::all to reach the peer as the string "all",
// the text toRaw gives for it.
enum class RepeatChoice
{
    one,
    all,
};
QString toRaw(RepeatChoice choice)
{
    return choice == RepeatChoice::all ? QStringLiteral("all") : QStringLiteral("one");
}

// Has no toRaw overload; unsupportedParametersAreLeftOut expects its value to be dropped from the
// call.
enum class Unnamed
{
    value,
};

// Resolves a test script under the source tree named by TIRVELLE_SOURCE_DIR, so the peer is found
// wherever the test binary runs.
QString sourceFile(const char* name)
{
    return qEnvironmentVariable("TIRVELLE_SOURCE_DIR") +
           QStringLiteral("/tests/Brannox/Platform/") + QLatin1String(name);
}

} // namespace

// The bridge against a real D-Bus peer (tests/Brannox/Platform/echo_service.py) on a private
// bus: the peer reports the D-Bus type and value of every argument it received.
class DBusMethodCallTest : public QObject
{
    Q_OBJECT

private:
    // Owns the private bus and the peer process, and every call in these tests goes through its
    // connection.
    Tirvelle::Test::PrivateSessionBus m_bus;

    // Has no fixed method, so each use must pass a method name to execute; echo().execute() with
    // no name fails.
    DBusMethodCall echo() const
    {
        return DBusMethodCall(m_bus.connection(), service, path, interface);
    }

    // Flattens a reply to the peer's "type:value" strings, with "?" for an item lacking a string
    // value. An error or an empty optional gives a single "no reply: " line, so a failed call
    // never compares equal to a list of items.
    QStringList described(const std::expected<std::optional<DBusValue>, QString>& reply)
    {
        QStringList texts;
        if (!reply || !*reply)
            return {QStringLiteral("no reply: ") + (reply ? QString() : reply.error())};
        for (const DBusValue& item : (*reply)->items())
            texts << item.stringValue().value_or(QStringLiteral("?"));
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Sherlog::setSink(std::make_shared<Tirvelle::Test::FakeLogSink>());
        // A failed start aborts the whole run and reports the bus's own error text.
        QVERIFY2(m_bus.start({sourceFile("echo_service.py")}), qPrintable(m_bus.errorString()));
    }

    void parametersKeepTheirOrderAndTypes()
    {
        const DBusMethodCall script = echo();
        // The peer prefixes each value with its D-Bus signature. QString goes as s and bool as b;
        // in the next calls int is i, qint64 is x, QDBusObjectPath is o, and a QDBusVariant
        // holding true shows as v wrapping b, "vb:true".
        QCOMPARE(described(script.execute(QStringLiteral("Describe"), QStringLiteral("on"), true)),
                 (QStringList{"s:on", "b:true"}));
        QCOMPARE(described(script.execute(QStringLiteral("Describe"), 61, false, "text")),
                 (QStringList{"i:61", "b:false", "s:text"}));
        QCOMPARE(described(script.execute(QStringLiteral("Describe"), qint64(215000000),
                                          QDBusObjectPath(QStringLiteral("/track/1")),
                                          QDBusVariant(true))),
                 (QStringList{"x:215000000", "o:/track/1", "vb:true"}));
    }

    void unsupportedParametersAreLeftOut()
    {
        const DBusMethodCall script = echo();
        // A double is dropped, so Describe runs with no arguments and the reply has no items.
        QCOMPARE(described(script.execute(QStringLiteral("Describe"), 1.5)), QStringList{});
        // Of six arguments only the QString survives: the doubles, QDateTime, QStringList,
        // unsigned int and Unnamed are all left out.
        QCOMPARE(described(script.execute(QStringLiteral("Describe"), 0.5, QStringLiteral("kept"),
                                          QDateTime(), QStringList{"a"}, 7u, Unnamed::value)),
                 QStringList{"s:kept"});
    }

    void enumerationsGoByTheirRawValue()
    {
        QCOMPARE(described(echo().execute(QStringLiteral("Describe"), RepeatChoice::all)),
                 QStringList{"s:all"});
    }

    // A non-empty message yields "Error: " plus the message. An empty one falls back to "Error
    // code: " plus the error name. The logged texts drop the colon.
    void errorRepliesBecomeTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("logged");
        QTest::newRow("with a message") << "org.tirvelle.test.Error.Failed"
                                        << "No Player"
                                        << "Error: No Player"
                                        << "Error message No Player";
        QTest::newRow("without a message") << "org.tirvelle.test.Error.Refused"
                                           << ""
                                           << "Error code: org.tirvelle.test.Error.Refused"
                                           << "Error code org.tirvelle.test.Error.Refused";
    }
    void errorRepliesBecomeTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QFETCH(QString, logged);
        // Clearing first makes the exact count of one entry belong to this call alone.
        Sherlog::clear();
        const auto reply = echo().execute(QStringLiteral("Fail"), name, message);
        QVERIFY(!reply);
        QCOMPARE(reply.error(), expected);

        const QList<Sherlog::Entry> entries = Sherlog::entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].level, LogLevel::Error);
        QCOMPARE(entries[0].message, logged);
        QCOMPARE(entries[0].origin.file, QStringLiteral("Brannox/DBusMethodCall"));
        QCOMPARE(entries[0].origin.function, QStringLiteral("check(error:)"));
    }

    void missingPeersAndMethodsAreErrors()
    {
        const auto noMethod = echo().execute(QStringLiteral("NoSuchMethod"));
        QVERIFY(!noMethod);
        QVERIFY2(noMethod.error().startsWith("Error: "), qPrintable(noMethod.error()));

        // No peer owns this name on the private bus, so the call fails with an "Error: " text.
        const DBusMethodCall gone(m_bus.connection(), QStringLiteral("org.tirvelle.test.Gone"),
                                  path, interface, QStringLiteral("State"));
        const auto noPeer = gone.execute();
        QVERIFY(!noPeer);
        QVERIFY2(noPeer.error().startsWith("Error: "), qPrintable(noPeer.error()));
    }

    void unansweredCallsAreErrors()
    {
        // A connection by this name was never opened, so the call gets no answer.
        const DBusMethodCall disconnected(QDBusConnection(QStringLiteral("never-connected")),
                                          service, path, interface, QStringLiteral("State"));
        const auto reply = disconnected.execute();
        QVERIFY(!reply);
        QVERIFY2(reply.error().startsWith("Error: "), qPrintable(reply.error()));

        // Without a fixed call there is nothing to run and nothing comes back.
        const auto none = echo().execute();
        QVERIFY(!none);
        // The text for a call with no method name, expected word for word.
        QCOMPARE(none.error(), QStringLiteral("Unknown error in Apple Script"));
    }

    void repliesReadThroughTheirViews()
    {
        // The method is fixed at construction, so execute() takes no name here.
        const DBusMethodCall state(m_bus.connection(), service, path, interface,
                                   QStringLiteral("State"));
        const auto text = state.execute();
        QVERIFY2(text, qPrintable(text ? QString() : text.error()));
        QCOMPARE(text->stringValue(), QStringLiteral("playing"));

        // Naming Nothing at execute gives an empty optional. The same method fixed at construction
        // below gives a null DBusValue whose readers return defaults.
        const auto nothing = echo().execute(QStringLiteral("Nothing"));
        QVERIFY(nothing);
        QCOMPARE(*nothing, std::nullopt);

        const auto whole =
            DBusMethodCall(m_bus.connection(), service, path, interface, QStringLiteral("Nothing"))
                .execute();
        QVERIFY(whole);
        QVERIFY(whole->isNull());
        QCOMPARE(whole->stringValue(), std::nullopt);
        QCOMPARE(whole->booleanValue(), false);
        QCOMPARE(whole->doubleValue(), 0.0);
        QCOMPARE(whole->int32Value(), 0);
        QCOMPARE(whole->data(), QByteArray());

        const auto bytes = echo().execute(QStringLiteral("Artwork"));
        QVERIFY(bytes && *bytes);
        // The expected bytes contain a zero byte, so the size 6 is given explicitly rather than
        // read up to the first zero.
        QCOMPARE((*bytes)->data(), QByteArray("\x89PNG\x00\xff", 6));
    }

    void dictionariesKeepTheirEntries()
    {
        const auto reply = echo().execute(QStringLiteral("Metadata"));
        QVERIFY(reply && *reply);
        const auto entries = (*reply)->entries();
        // The keys are expected in sorted order, not in the order the peer sent them.
        QCOMPARE(entries.keys(), (QStringList{"mpris:length", "xesam:artist", "xesam:title"}));
        QCOMPARE(entries["xesam:title"].stringValue(), QStringLiteral("Song"));
        QCOMPARE(entries["mpris:length"].doubleValue(), 215000000.0);
        // The artist entry is an array, read through items, with one string.
        QCOMPARE(entries["xesam:artist"].items().size(), 1);
        QCOMPARE(entries["xesam:artist"].items().first().stringValue(), QStringLiteral("Someone"));
    }

    void repeatedKeysKeepTheLaterEntry()
    {
        // Repeated keys keep the later pair. pnam ends as "second", and the later default
        // DBusValue for pArt leaves no entry, so one key remains.
        const auto dictionary = DBusValue::dictionary({
            {"pnam", DBusValue::value(QStringLiteral("first"))},
            {"pArt", DBusValue::value(QStringLiteral("artist"))},
            {"pnam", DBusValue::value(QStringLiteral("second"))},
            {"pArt", DBusValue()},
        });
        const auto entries = dictionary.entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries["pnam"].stringValue(), QStringLiteral("second"));
        // A plain value, not a dictionary, reports no entries.
        QCOMPARE(DBusValue::value(1).entries().size(), 0);
    }
};

// The moc include after this supplies the Q_OBJECT code for a class declared in this .cpp file.
TIRVELLE_TEST_MAIN(DBusMethodCallTest)
#include "tst_DBusMethodCall.moc"
