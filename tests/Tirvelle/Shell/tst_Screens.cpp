/*
 * Tests the Screens model over a fake desktop server: how a screen's UUID becomes its identifier,
 * how screens and desktops are looked up and described, which screen lies under the mouse, and how
 * GeometryText prints numbers. init gives the fake the same three screens before every test
 * function. The middle screen has a UUID that does not parse. Screens is built once over the
 * server and reads it again on each query, so a test can change the server's screens afterwards
 * and see the answers follow.
 */
#include "Tirvelle/Shell/GeometryText.h"
#include "Tirvelle/Shell/Screens.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/TestMain.h"

using namespace Tirvelle;
using Test::FakeDesktopServer;

namespace {

// kLower and kUpper are one UUID in lower and upper case, so tests can show that identifiers
// ignore the input's case; kOther is a second, distinct UUID.
const QString kLower = u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs;
const QString kUpper = u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs;
const QString kOther = u"7C9E6679-7425-40DE-944B-E07FC1F90AE7"_qs;

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The three frames sit side by side: DP-1 from x 0 to 1440, Broken from 1440 to 3360, and
        // DP-3 from 3360. Because some tests replace the list, it is restored before each test
        // function.
        m_server.setScreens({
            FakeDesktopServer::makeScreen(u"DP-1"_qs, kLower, QRectF(0, 0, 1440, 900),
                                          QRectF(0, 70, 1440, 805)),
            FakeDesktopServer::makeScreen(u"Broken"_qs, u"not-a-uuid"_qs,
                                          QRectF(1440, 0, 1920, 1080)),
            FakeDesktopServer::makeScreen(u"DP-3"_qs, kOther, QRectF(3360, 0, 1920, 1080)),
        });
    }

    void identifierIsTheCanonicalUuid_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("identifier");

        // The identifier is always the upper-case hyphenated form, whatever case the input has.
        // Any other shape gives no identifier rather than a repaired one.
        QTest::newRow("lower case") << kLower << kUpper;
        QTest::newRow("upper case") << kUpper << kUpper;
        QTest::newRow("mixed case") << u"0f8FAD5B-d9cb-469F-A165-70867728950e"_qs << kUpper;
        QTest::newRow("braces") << u"{0f8fad5b-d9cb-469f-a165-70867728950e}"_qs << QString();
        QTest::newRow("no hyphens") << u"0f8fad5bd9cb469fa16570867728950e"_qs << QString();
        QTest::newRow("not hex") << u"0g8fad5b-d9cb-469f-a165-70867728950e"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void identifierIsTheCanonicalUuid()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, identifier);
        // With one screen per row, the lookup can succeed only through this screen's own UUID.
        const Screen screen = FakeDesktopServer::makeScreen(u"X"_qs, uuid, QRectF(0, 0, 10, 10));
        m_server.setScreens({screen});
        const Screens screens(m_server);
        QCOMPARE(screens.screenIdentifier(screen).value_or(QString()), identifier);
        // requireScreenIdentifier does the same lookup but carries an error. Its error text names
        // the screen by its name, here X.
        const auto required = screens.requireScreenIdentifier(screen);
        if (identifier.isEmpty())
            QCOMPARE(required.error().text, u"No id for Screen X"_qs);
        else
            QCOMPARE(*required, identifier);
    }

    void disconnectedScreenHasNoIdentifier()
    {
        const Screens screens(m_server);
        // The screen is captured while it is connected, and the later lookups reuse this value
        // after the server stops listing it.
        const Screen first = m_server.screens().first();
        QCOMPARE(screens.screenIdentifier(first), std::optional(kUpper));
        // Only DP-3 remains, so DP-1 loses its identifier even though its UUID is still valid.
        m_server.setScreens({m_server.screens().last()});
        QCOMPARE(screens.screenIdentifier(first), std::nullopt);
        QCOMPARE(screens.requireScreenIdentifier(first).error().text, u"No id for Screen DP-1"_qs);
        // Without an identifier, the description falls back to the screen's name, DP-1, instead of
        // the last four identifier characters.
        QCOMPARE(screens.description(first),
                 u"Screen [id: DP-1 frame: (0.0, 0.0, 1440.0, 900.0)]"_qs);
        // Another display on the same connector is another screen.
        Screen swapped = first;
        swapped.displayUuid = kOther;
        m_server.setScreens({swapped});
        // The server again lists a screen named DP-1, but with kOther's UUID, so the old DP-1 is
        // still not found and the name alone does not match.
        QCOMPARE(screens.screenIdentifier(first), std::nullopt);
    }

    void plainListHasOneActiveDesktopPerIdentifiedScreen()
    {
        const Screens screens(m_server);
        // Broken has no identifier and so gives no desktop. DP-1 and DP-3 each give one, active
        // and with an empty space ID.
        QCOMPARE(screens.desktops(),
                 (QList<Desktop>{{kUpper, QString(), true}, {kOther, QString(), true}}));
        for (const Desktop& desktop : screens.desktops()) {
            QVERIFY(desktop.isActiveSpace);
            QCOMPARE(desktop.spaceID, QString());
        }
        // The screen ID is cut to its last four characters, so kUpper shows as 950E.
        QCOMPARE(screens.desktops().first().description(),
                 u"Desktop: [ScreenID: 950E SpaceID: ]"_qs);
        // With no screens the list is empty, which is not an error.
        m_server.setScreens({});
        QCOMPARE(screens.desktops(), QList<Desktop>());
    }

    void screenUnderMouse_data()
    {
        QTest::addColumn<QPointF>("mouse");
        QTest::addColumn<QString>("screen");

        // The rows fix the hit test: x counts from a frame's left edge inclusive to its right edge
        // exclusive, and y counts from just above y up to y + height inclusive. For DP-1, (0, 450)
        // and (10, 900) hit, (10, 0) misses, and (1440, 500) goes to Broken, which starts at 1440.
        QTest::newRow("inside the first") << QPointF(700, 450) << u"DP-1"_qs;
        QTest::newRow("left edge counts") << QPointF(0, 450) << u"DP-1"_qs;
        QTest::newRow("top edge counts") << QPointF(10, 900) << u"DP-1"_qs;
        QTest::newRow("bottom edge does not") << QPointF(10, 0) << QString();
        QTest::newRow("shared edge belongs to the right") << QPointF(1440, 500) << u"Broken"_qs;
        // A screen is found by its frame even when it has no identifier.
        QTest::newRow("screen without identifier still counts") << QPointF(2000, 1) << u"Broken"_qs;
        QTest::newRow("below the shorter screen") << QPointF(700, 950) << QString();
        QTest::newRow("outside every screen") << QPointF(-5, 10) << QString();
    }

    void screenUnderMouse()
    {
        QFETCH(QPointF, mouse);
        QFETCH(QString, screen);
        m_server.setMouseLocation(mouse);
        const auto found = Screens(m_server).screenUnderMouse();
        // When no screen is found, the result compares as an empty name, matching the rows whose
        // expected screen is empty.
        QCOMPARE(found ? found->name : QString(), screen);
    }

    void screenWithIdentifier()
    {
        const Screens screens(m_server);
        const QList<Screen> all = screens.screens();
        QCOMPARE(screens.screen(kOther, all)->name, u"DP-3"_qs);
        QCOMPARE(screens.screen(kUpper, all)->name, u"DP-1"_qs);
        QCOMPARE(screens.screen(kLower, all), std::nullopt); // only the canonical text matches
        // Broken's raw UUID text matches nothing, because that screen has no identifier.
        QCOMPARE(screens.screen(u"not-a-uuid"_qs, all), std::nullopt);
        // Only the list passed in is searched, not the server, so an empty list finds nothing even
        // for a connected UUID.
        QCOMPARE(screens.screen(kOther, {}), std::nullopt);
    }

    void descriptionUsesLastFourOrName()
    {
        const Screens screens(m_server);
        const QList<Screen> all = screens.screens();
        // With an identifier, the id field shows its last four characters, and the frame numbers
        // print through GeometryText.
        QCOMPARE(screens.description(all[0]),
                 u"Screen [id: 950E frame: (0.0, 0.0, 1440.0, 900.0)]"_qs);
        QCOMPARE(screens.description(all[1]),
                 u"Screen [id: Broken frame: (1440.0, 0.0, 1920.0, 1080.0)]"_qs);
    }

    void centeredOrigin()
    {
        // The origin is the rectangle's origin plus half the space left over: 1440 + (1920 - 400)
        // / 2 = 2200 and 0 + (1080 - 300) / 2 = 390.
        QCOMPARE(Screens::centeredOrigin(QRectF(1440, 0, 1920, 1080), QSizeF(400, 300)),
                 QPointF(2200, 390));
        // Odd sizes give half-units and negative origins carry through: 0 + (1920 - 401) / 2 =
        // 759.5 and -1080 + 390 = -690.
        QCOMPARE(Screens::centeredOrigin(QRectF(0, -1080, 1920, 1080), QSizeF(401, 300)),
                 QPointF(759.5, -690));
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        // Whole numbers keep one decimal place. Other values print as the shortest text that reads
        // back as the same double, so 696.6500000000001 is not rounded to 696.65.
        QTest::newRow("whole") << 15.0 << u"15.0"_qs;
        QTest::newRow("zero") << 0.0 << u"0.0"_qs;
        QTest::newRow("negative") << -1480.0 << u"-1480.0"_qs;
        QTest::newRow("fraction") << 861.85 << u"861.85"_qs;
        QTest::newRow("shortest round trip") << 696.6500000000001 << u"696.6500000000001"_qs;
        QTest::newRow("tenth") << 0.1 << u"0.1"_qs;
    }

    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(GeometryText::number(value), text);
    }

private:
    // Shared by every test. init resets its screens, while only screenUnderMouse sets the mouse
    // position.
    FakeDesktopServer m_server;
};

TIRVELLE_TEST_MAIN(TestScreens)
#include "tst_Screens.moc"
