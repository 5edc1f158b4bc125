/*
 * Tests FeatureNotice, which starts waiting on a manual clock when start() is called. After 30 s
 * it shows a card in the top-right of the visible frame of the screen under the mouse. It shows
 * the card only if "sonoma-grid" is not yet in the stored list shownFeatureIDs and the grid style
 * is not sonoma when the wait ends. Closing the card records the ID, and the card's switch also
 * sets the style to sonoma before closing. Each test builds a Notice, starts it, advances the
 * clock and checks the signals, the store and the window.
 */
#include "Tirvelle/Settings/FeatureNotice.h"

#include "Brannox/Controls/ModalWindow.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Settings/SettingsFixture.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace Tirvelle;
using namespace std::chrono_literals;

namespace {

/// A desktop of one 1440 x 900 screen whose top 25 points are a panel, so its visible frame
/// ends at x 1440 and y 875 (desktop coordinates grow upwards).
struct Notice : Test::SettingsFixture
{
    // The mouse at 700, 400 lies on the only screen. The style starts as tirvelle because a sonoma
    // style at the check suppresses the card.
    Notice()
    {
        server.setCoordinates(DesktopCoordinates(900));
        server.setScreens({Test::FakeDesktopServer::makeScreen(
            QStringLiteral("S"), QStringLiteral("6E0F1B4C-0000-4000-8000-000000000001"),
            {0, 0, 1440, 900}, {0, 0, 1440, 875})});
        server.setMouseLocation({700, 400});
        preferences.setScreenGridStyle(ScreenGridStyle::tirvelle);
    }

    // Both layers of the result must be set before the stored list is used. Otherwise an empty
    // list comes back, so a store with nothing recorded reads as empty.
    QList<QString> shownIDs() const
    {
        const auto stored = store.codable<QList<QString>>(QStringLiteral("shownFeatureIDs"));
        return stored && *stored ? **stored : QList<QString>();
    }

    QQuickItem* item(const QString& name) const
    {
        // Null until the card's window exists.
        return notice.window() ? Test::findItem(notice.window()->contentItem(), name) : nullptr;
    }

    // A failed QVERIFY here returns from this helper only. The click lands on the item's centre in
    // scene coordinates, so a 40 x 20 item at scene 100, 50 is clicked at 120, 60.
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        QVERIFY(target);
        QVERIFY(QTest::qWaitForWindowExposed(notice.window()));
        QTest::mouseClick(
            notice.window(), Qt::LeftButton, {},
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    Test::ManualClock clock;
    Test::FakeDesktopServer server;
    SettingsContext context{environment()};
    // Built last, after the clock, the server and the context it is given.
    FeatureNotice notice{{context, server, store, clock}};
};

} // namespace

class FeatureNoticeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Worked frame: x = 1440 − 16 − 344 = 1080 and y = 875 − 16 − 164 = 695 on upward axes.
    // Flipped on a height of 900, the top edge becomes 900 − (695 + 164) = 41. Showing the card
    // records nothing; only closing it does.
    void theCardComes30sLaterInTheTopRightCorner()
    {
        Notice fixture;
        QSignalSpy shown(&fixture.notice, &FeatureNotice::shown);
        fixture.notice.start();
        fixture.clock.advance(29s);
        QCOMPARE(shown.size(), 0);
        fixture.clock.advance(1s);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(FeatureNotice::frame({0, 0, 1440, 875}), QRectF(1080, 695, 344, 164));
        // On the window system's axes: 16 below the panel, 16 in from the right edge.
        QCOMPARE(fixture.notice.window()->position(), QPoint(1080, 25 + 16));
        QVERIFY(fixture.notice.window()->isVisible());
        QCOMPARE(fixture.notice.window()->size(), QSize(344, 164));
        QCOMPARE(fixture.item(QStringLiteral("activateToggle"))->property("checked"),
                 QVariant(false));
        QVERIFY(fixture.shownIDs().isEmpty());
    }

    // Closing records the ID but leaves the grid style as it was.
    void theCloseButtonRecordsTheNoticeAndKeepsTheGrid()
    {
        Notice fixture;
        QSignalSpy closed(&fixture.notice, &FeatureNotice::closed);
        fixture.notice.start();
        fixture.clock.advance(30s);
        fixture.click(QStringLiteral("closeButton"));
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(fixture.shownIDs(), QList<QString>{QStringLiteral("sonoma-grid")});
        QCOMPARE(fixture.preferences.screenGridStyle(), ScreenGridStyle::tirvelle);
    }

    // An existing list is appended to, not replaced.
    void theSwitchTurnsTheGridOnAndCloses()
    {
        Notice fixture;
        fixture.store.setCodable(QList<QString>{QStringLiteral("other")},
                                 QStringLiteral("shownFeatureIDs"));
        QSignalSpy closed(&fixture.notice, &FeatureNotice::closed);
        fixture.notice.start();
        fixture.clock.advance(30s);
        fixture.click(QStringLiteral("activateToggle"));
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(fixture.preferences.screenGridStyle(), ScreenGridStyle::sonoma);
        QCOMPARE(fixture.shownIDs(),
                 (QList<QString>{QStringLiteral("other"), QStringLiteral("sonoma-grid")}));
    }

    // Each row breaks one condition for showing the card.
    void noCard_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("sonoma");
        QTest::addColumn<bool>("screen");
        QTest::newRow("already shown") << true << false << true;
        QTest::newRow("the sonoma grid at the check") << false << true << true;
        QTest::newRow("no screen under the mouse") << false << false << false;
    }

    // The clock advances 60 s, twice the wait, so a card would have come by then. The stored list
    // must also stay as it was.
    void noCard()
    {
        QFETCH(bool, recorded);
        QFETCH(bool, sonoma);
        QFETCH(bool, screen);
        Notice fixture;
        if (recorded)
            fixture.store.setCodable(QList<QString>{QStringLiteral("sonoma-grid")},
                                     QStringLiteral("shownFeatureIDs"));
        if (!screen)
            fixture.server.setMouseLocation({5000, 5000});
        QSignalSpy shown(&fixture.notice, &FeatureNotice::shown);
        fixture.notice.start();
        // The style counts when the wait ends, not when it starts.
        if (sonoma)
            fixture.preferences.setScreenGridStyle(ScreenGridStyle::sonoma);
        fixture.clock.advance(60s);
        QCOMPARE(shown.size(), 0);
        QCOMPARE(fixture.shownIDs(),
                 recorded ? QList<QString>{QStringLiteral("sonoma-grid")} : QList<QString>());
    }

    // The tint follows the context's accent colour until a palette colour is chosen. After that it
    // follows the widgets colour, and the card updates while it is open.
    void theIconTakesTheWidgetColour()
    {
        Notice fixture;
        fixture.notice.start();
        fixture.clock.advance(30s);
        auto* foreground = fixture.item(QStringLiteral("foreground"));
        QVERIFY(foreground);
        QCOMPARE(foreground->property("tint").value<QColor>(), fixture.context.accentColor());
        fixture.context.choosePaletteColor(QStringLiteral("appRed"));
        QCOMPARE(foreground->property("tint").value<QColor>(),
                 fixture.preferences.widgetsColor()->color());
    }
};

TIRVELLE_TEST_MAIN(FeatureNoticeTest)
#include "tst_FeatureNotice.moc"
