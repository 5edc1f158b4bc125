/*
 * Tests how dock struts shrink a monitor's usable area on a root window made of several monitors,
 * and checks the order in which a partial strut is read. A strut reserves a depth measured from an
 * edge of the whole root, limited to a range of columns or rows along that edge that includes both
 * ends. visibleArea cuts a monitor only where the reserved depth ends inside that monitor and the
 * range overlaps it. A strut that covers the monitor completely, or does not reach it, leaves the
 * monitor as it is. Old-style struts come from fromFull, which reserves the whole edge of the
 * given root.
 */
#include "Tirvelle/Platform/DockStrut.h"
#include "tests/Support/TestMain.h"

using namespace Tirvelle;

namespace {

// Each helper builds a strut with a single edge set: the depth from the root's edge and the range
// of columns or rows it covers.
DockStrut bottom(std::uint32_t width, std::uint32_t startX, std::uint32_t endX)
{
    DockStrut s;
    s.bottom = width;
    s.bottomStartX = startX;
    s.bottomEndX = endX;
    return s;
}

DockStrut top(std::uint32_t width, std::uint32_t startX, std::uint32_t endX)
{
    DockStrut s;
    s.top = width;
    s.topStartX = startX;
    s.topEndX = endX;
    return s;
}

DockStrut left(std::uint32_t width, std::uint32_t startY, std::uint32_t endY)
{
    DockStrut s;
    s.left = width;
    s.leftStartY = startY;
    s.leftEndY = endY;
    return s;
}

DockStrut right(std::uint32_t width, std::uint32_t startY, std::uint32_t endY)
{
    DockStrut s;
    s.right = width;
    s.rightStartY = startY;
    s.rightEndY = endY;
    return s;
}

// Two 1920×1080 monitors side by side: the left one covers columns 0 to 1919 and the right one
// columns 1920 to 3839.
const QSize kSideBySide(3840, 1080);
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1920, 1080);

} // namespace

class TestDockStrut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visibleArea_data()
    {
        QTest::addColumn<QSize>("root");
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<QList<DockStrut>>("struts");
        QTest::addColumn<QRect>("expected");

        const DockStrut panel = bottom(32, 0, 1919);
        QTest::newRow("no dock") << kSideBySide << kLeft << QList<DockStrut>{} << kLeft;
        QTest::newRow("bottom dock: its monitor shrinks")
            << kSideBySide << kLeft << QList{panel} << QRect(0, 0, 1920, 1048);
        QTest::newRow("bottom dock: the monitor beside stays")
            << kSideBySide << kRight << QList{panel} << kRight;
        QTest::newRow("dock across both: left")
            << kSideBySide << kLeft << QList{bottom(40, 0, 3839)} << QRect(0, 0, 1920, 1040);
        QTest::newRow("dock across both: right")
            << kSideBySide << kRight << QList{bottom(40, 0, 3839)} << QRect(1920, 0, 1920, 1040);
        QTest::newRow("range beside the monitor")
            << kSideBySide << kLeft << QList{bottom(32, 2000, 2100)} << kLeft;
        QTest::newRow("range touching the monitor's last column")
            << kSideBySide << kLeft << QList{bottom(32, 1919, 2100)} << QRect(0, 0, 1920, 1048);
        QTest::newRow("top bar") << kSideBySide << kLeft << QList{top(24, 0, 1919)}
                                 << QRect(0, 24, 1920, 1056);
        // A 1970 px left strut reaches 50 px into the right monitor, giving x 1970 and width 3840
        // − 1970 = 1870. It covers the whole left monitor, which is why the next row leaves that
        // monitor as it is.
        QTest::newRow("left panel of the right monitor: right")
            << kSideBySide << kRight << QList{left(1970, 0, 1079)} << QRect(1970, 0, 1870, 1080);
        QTest::newRow("left panel of the right monitor: left")
            << kSideBySide << kLeft << QList{left(1970, 0, 1079)} << kLeft;
        // Measured from the root's right edge at 3840, a 1970 px strut ends at x 1870, inside the
        // left monitor, so that monitor keeps a width of 1870.
        QTest::newRow("right panel at the inner edge: left")
            << kSideBySide << kLeft << QList{right(1970, 0, 1079)} << QRect(0, 0, 1870, 1080);
        QTest::newRow("right panel at the inner edge: right")
            << kSideBySide << kRight << QList{right(1970, 0, 1079)} << kRight;
        QTest::newRow("right panel at the outer edge")
            << kSideBySide << kRight << QList{right(40, 0, 1079)} << QRect(1920, 0, 1880, 1080);
        // The top takes 24 px and the deeper of the two bottoms takes 50 px, so the height is 1080
        // − 24 − 50 = 1006.
        QTest::newRow("top and bottom, the deeper of two bottoms")
            << kSideBySide << kLeft << QList{top(24, 0, 1919), panel, bottom(50, 100, 200)}
            << QRect(0, 24, 1920, 1006);
        // The four values are the old strut's left, right, top and bottom; here bottom is 32
        // across the whole root width, so the right monitor's height becomes 1048.
        QTest::newRow("old-style strut reserves the whole edge")
            << kSideBySide << kRight
            << QList{DockStrut::fromFull(std::array<std::uint32_t, 4>{0, 0, 0, 32}, kSideBySide)}
            << QRect(1920, 0, 1920, 1048);
        // The root is 2160 px tall, so a 1112 px bottom strut ends at y 1048, inside the upper
        // monitor (rows 0 to 1079); it covers the lower monitor entirely.
        QTest::newRow("stacked: dock at the bottom of the upper monitor")
            << QSize(1920, 2160) << QRect(0, 0, 1920, 1080) << QList{bottom(1112, 0, 1919)}
            << QRect(0, 0, 1920, 1048);
        QTest::newRow("stacked: the lower monitor stays")
            << QSize(1920, 2160) << QRect(0, 1080, 1920, 1080) << QList{bottom(1112, 0, 1919)}
            << QRect(0, 1080, 1920, 1080);
        // A 1200 px bottom strut passes the monitor's top at 0, so it does not shrink this
        // monitor.
        QTest::newRow("strut deeper than the monitor is not its own")
            << kSideBySide << kLeft << QList{bottom(1200, 0, 1919)} << kLeft;
    }

    void visibleArea()
    {
        QFETCH(QSize, root);
        QFETCH(QRect, monitor);
        QFETCH(QList<DockStrut>, struts);
        QFETCH(QRect, expected);
        QCOMPARE(DockStrut::visibleArea(monitor, root, struts), expected);
    }

    void readsPartialStrutInEwmhOrder()
    {
        // The twelve values follow the _NET_WM_STRUT_PARTIAL order: left, right, top, bottom, then
        // the start and end of the left, right, top and bottom ranges. The comparison with
        // aggregate initialisation requires DockStrut to declare its fields in the same order.
        const std::array<std::uint32_t, 12> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        const DockStrut s = DockStrut::fromPartial(values);
        QCOMPARE(s, (DockStrut{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
};

TIRVELLE_TEST_MAIN(TestDockStrut)
#include "tst_DockStrut.moc"
