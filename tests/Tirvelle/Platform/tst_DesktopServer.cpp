/*
 * Tests the conversion between native screen coordinates and desktop coordinates, whose y axis is
 * flipped about the primary screen's bottom edge. It also tests the display-space records that the
 * fake server builds from its virtual desktops, including their missing cases and the error when
 * no desktops are published. Finally it tests that the X11 backend cannot be created on the
 * offscreen platform these tests run on.
 */
#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Platform/DisplayIdentity.h"
#include "Tirvelle/Platform/XcbDesktopServer.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Tirvelle;

class TestDesktopServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rectangles map as y' = primaryBottom − (y + height). For example, the dock at 1048 with
    // height 32 becomes 1080 − 1080 = 0, and the 2560-tall screen becomes 1080 − 2560 = −1480.
    // toNative applies the same formula, so every row must also map back.
    void coordinatesFlipAboutThePrimaryBottom_data()
    {
        QTest::addColumn<qreal>("primaryBottom");
        QTest::addColumn<QRectF>("native");
        QTest::addColumn<QRectF>("desktop");

        QTest::newRow("primary screen")
            << 1080.0 << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1080);
        QTest::newRow("dock at its bottom")
            << 1080.0 << QRectF(0, 1048, 1920, 32) << QRectF(0, 0, 1920, 32);
        QTest::newRow("menu bar at its top")
            << 1080.0 << QRectF(0, 0, 1920, 24) << QRectF(0, 1056, 1920, 24);
        QTest::newRow("taller screen on the right")
            << 1080.0 << QRectF(1920, 0, 1440, 2560) << QRectF(1920, -1480, 1440, 2560);
        QTest::newRow("screen above the primary")
            << 2160.0 << QRectF(0, 0, 1920, 1080) << QRectF(0, 1080, 1920, 1080);
    }

    void coordinatesFlipAboutThePrimaryBottom()
    {
        QFETCH(qreal, primaryBottom);
        QFETCH(QRectF, native);
        QFETCH(QRectF, desktop);
        const DesktopCoordinates coordinates(primaryBottom);
        QCOMPARE(coordinates.fromNative(native), desktop);
        QCOMPARE(coordinates.toNative(desktop), native);
    }

    // Points have no height and map as y' = 1080 − y: 0 gives 1080, 1079 gives 1, and 700 gives
    // back 380.
    void pointerPixelsStayInTheirScreen()
    {
        const DesktopCoordinates coordinates(1080);
        QCOMPARE(coordinates.fromNative(QPointF(0, 0)), QPointF(0, 1080));
        QCOMPARE(coordinates.fromNative(QPointF(1919, 1079)), QPointF(1919, 1));
        QCOMPARE(coordinates.toNative(QPointF(25, 700)), QPointF(25, 380));
    }

    void recordsFromVirtualDesktops()
    {
        Test::FakeDesktopServer server;
        // Three desktops with index 1 current give one "Main" record whose "Spaces" holds the
        // space identifiers 0 to 2 in order, with space 1 as "Current Space".
        server.setVirtualDesktops(VirtualDesktops{3, 1});
        const auto records = server.managedDisplaySpaces();
        QVERIFY(records);
        const QJsonObject space0{{u"uuid"_qs, DisplayIdentity::spaceUuid(0)}};
        const QJsonObject space1{{u"uuid"_qs, DisplayIdentity::spaceUuid(1)}};
        const QJsonObject space2{{u"uuid"_qs, DisplayIdentity::spaceUuid(2)}};
        const QJsonArray expected{QJsonObject{{u"Display Identifier"_qs, u"Main"_qs},
                                              {u"Current Space"_qs, space1},
                                              {u"Spaces"_qs, QJsonArray{space0, space1, space2}}}};
        QCOMPARE(*records, expected);
    }

    void recordsWithoutCurrentOrDesktops()
    {
        Test::FakeDesktopServer server;
        // With no current desktop, or with current 5 when only 2 exist, "Current Space" is left
        // out. Zero desktops give an empty "Spaces" array. No desktop information at all gives an
        // error instead of records.
        server.setVirtualDesktops(VirtualDesktops{2, std::nullopt});
        QVERIFY(!server.managedDisplaySpaces()->first().toObject().contains(u"Current Space"_qs));
        server.setVirtualDesktops(VirtualDesktops{2, 5});
        QVERIFY(!server.managedDisplaySpaces()->first().toObject().contains(u"Current Space"_qs));
        server.setVirtualDesktops(VirtualDesktops{0, std::nullopt});
        QCOMPARE(server.managedDisplaySpaces()->first()[u"Spaces"_qs].toArray(), QJsonArray());
        server.setVirtualDesktops(std::nullopt);
        QCOMPARE(server.managedDisplaySpaces().error().text,
                 u"The window manager publishes no desktops"_qs);
    }

    void x11BackendNeedsAnX11Display()
    {
        // The tests run on the offscreen platform.
        const auto server = XcbDesktopServer::create();
        // The offscreen platform has no X11 display, so create returns an error and no server.
        QVERIFY(!server);
        QCOMPARE(server.error().text, u"The desktop needs an X11 display"_qs);
    }
};

TIRVELLE_TEST_MAIN(TestDesktopServer)
#include "tst_DesktopServer.moc"
