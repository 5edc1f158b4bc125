/*
 * Tests MusicWidget as drawn in QML through HostedWidgetView: the provider picker and its install
 * submenu, the layout for each size, live-view counting while shown, the permission prompt, hiding
 * the controls over full artwork, and the subtitle text. ReadyPlayer instances, installed as the
 * shared players through InstalledPlayers, answer each read at once with a chosen status or a
 * failure. A ManualClock keeps polling under the test's control. Items are found by object name,
 * either in the hosted view or, for popups and submenus, in any visible top-level window. One
 * QQmlEngine is reused by every test.
 */
#include "Brannox/Music/MusicPlayer.h"
#include "Brannox/Music/MusicWidget.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using Brannox::MusicPlayer;
using Brannox::MusicProviderType;
using Brannox::MusicWidget;
using Brannox::PlaybackState;
using Brannox::PlayerRepeatMode;
using Brannox::PlayerStatus;
using Brannox::Track;
using Brannox::WidgetSizeType;
using Tirvelle::Test::HostedWidgetView;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;

namespace {

/// A player that answers every call at once with `status`, or with a failure.
class ReadyPlayer final : public MusicPlayer
{
public:
    // Returned by every successful read; tests set it before building the widget so the first read
    // already carries it.
    PlayerStatus status;
    bool fails = false;
    // Drives isInstalled; false makes the picker show the application as a submenu holding
    // Install.
    bool installed = true;
    QString name() const override { return QStringLiteral("Ready"); }
    bool isInstalled() const override { return installed; }
    QString installURL() const override { return QStringLiteral("https://example.org/get"); }

protected:
    // Replies before returning: a failure with a fixed text when fails is set, otherwise status.
    void fetchStatus(Reply<PlayerStatus> done) override
    {
        if (fails)
            done(std::unexpected(QStringLiteral("Error: denied")));
        else
            done(status);
    }
    void performTogglePlayback(Reply<void> done) override { done({}); }
    void performNextTrack(Reply<void> done) override { done({}); }
    void performPreviousTrack(Reply<void> done) override { done({}); }
    void performSetRepeatMode(PlayerRepeatMode, Reply<void> done) override { done({}); }
    void performSetShuffleEnabled(bool, Reply<void> done) override { done({}); }
    void performSetPlaybackTime(double, Reply<void> done) override { done({}); }
    // Always none.
    PlayerRepeatMode nextRepeatMode(PlayerRepeatMode) const override
    {
        return PlayerRepeatMode::none;
    }
};

// Swaps both shared players for ReadyPlayers for the test's scope; the destructor body restores
// the previous ones before its own member players are destroyed.
class InstalledPlayers
{
public:
    InstalledPlayers()
    {
        m_previous[0] = MusicPlayer::setShared(MusicProviderType::appleMusic, &appleMusic);
        m_previous[1] = MusicPlayer::setShared(MusicProviderType::spotify, &spotify);
    }
    ~InstalledPlayers()
    {
        MusicPlayer::setShared(MusicProviderType::appleMusic, m_previous[0]);
        MusicPlayer::setShared(MusicProviderType::spotify, m_previous[1]);
    }
    ReadyPlayer appleMusic;
    ReadyPlayer spotify;

private:
    MusicPlayer* m_previous[2] = {};
};

// A playing status at 75.9 seconds into a track whose fourth field is 214, on repeat one; only the
// album varies, so the subtitle test can pass an empty one.
PlayerStatus playing(QString album)
{
    PlayerStatus status;
    status.state = PlaybackState::playing;
    status.position = 75.9;
    status.track =
        Track{QStringLiteral("Evening Tide"), QStringLiteral("Mira Oskel"), std::move(album), 214};
    status.repeatMode = PlayerRepeatMode::one;
    return status;
}

// The shown item of that name in any window of the application (a popover's, a submenu's).
QQuickItem* shownAnywhere(const QString& name)
{
    // Popovers and submenus open in windows of their own, so every top-level window is searched,
    // skipping windows that are not Quick windows or are hidden; the first visible match wins.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        if (QQuickItem* item = Tirvelle::Test::findItem(quick->contentItem(), name);
            item && item->isVisible())
            return item;
    }
    // Null when no visible item has that name, which the QTRY checks treat as not yet.
    return nullptr;
}

void clickItem(QQuickItem* item)
{
    // mouseClick takes window coordinates, which in Qt Quick are scene coordinates, so the item's
    // centre is mapped to the scene and the click goes to the item's own window.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace

class MusicWidgetViewTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

private Q_SLOTS:
    // Runs once before any test, so every HostedWidgetView can load its QML modules from the
    // resource path.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // The picker lists each application; one that is not installed is a submenu holding only
    // "Install", and pressing it chooses nothing. An installed one is chosen at once.
    void thePickerOffersInstallInASubmenu()
    {
        InstalledPlayers players;
        // Spotify is reported as not installed; Apple Music stays installed.
        players.spotify.installed = false;
        MusicWidget widget(false);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // The label is the application's name, nothing beside it.
        QCOMPARE(view.text(QStringLiteral("playerPicker")), QStringLiteral("Apple Music"));
        QVERIFY(view.click(QStringLiteral("playerPicker")));
        QQuickItem* spotify = nullptr;
        // The popup appears through the event loop; the assignment inside the QTRY keeps the found
        // item for the click below.
        QTRY_VERIFY((spotify = shownAnywhere(QStringLiteral("provider-Spotify"))));
        QTRY_VERIFY(shownAnywhere(QStringLiteral("provider-Apple Music")));
        // Install entries exist only inside a submenu, so none show before one is opened.
        QVERIFY(!shownAnywhere(QStringLiteral("install-Spotify")));
        QVERIFY(!shownAnywhere(QStringLiteral("install-Apple Music")));
        clickItem(spotify);
        QTRY_VERIFY(shownAnywhere(QStringLiteral("install-Spotify")));
        // The submenu opens in a different window from the menu that lists the providers.
        QVERIFY(shownAnywhere(QStringLiteral("install-Spotify"))->window() != spotify->window());
        // Opening the submenu chose nothing.
        QCOMPARE(widget.musicProviderType(), Brannox::MusicProviderType::appleMusic);
        // An installed provider is chosen with one click, which closes the menu; choosing the
        // current one leaves it unchanged.
        clickItem(shownAnywhere(QStringLiteral("provider-Apple Music")));
        QTRY_VERIFY(!shownAnywhere(QStringLiteral("provider-Spotify")));
        QCOMPARE(widget.musicProviderType(), Brannox::MusicProviderType::appleMusic);
        // A change made from code relabels the picker at once, without QTRY.
        widget.setMusicProviderType(Brannox::MusicProviderType::spotify);
        QCOMPARE(view.text(QStringLiteral("playerPicker")), QStringLiteral("Spotify"));
    }

    void layoutBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("times");
        // Small is compact without times, medium has the full layout without times, and only large
        // shows the elapsed and remaining times.
        QTest::newRow("small") << WidgetSizeType::small << true << false;
        QTest::newRow("medium") << WidgetSizeType::medium << false << false;
        QTest::newRow("large") << WidgetSizeType::large << false << true;
    }
    void layoutBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, compact);
        QFETCH(bool, times);
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        // Set before the widget exists, so the first read already reports playing.
        players.appleMusic.status = playing(QStringLiteral("Harbour Lights"));
        MusicWidget widget(false);
        // size is captured by value and applied to the window through editWindow.
        widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // Waits until the player has been read before checking the layout.
        QTRY_COMPARE(players.appleMusic.playbackState(), PlaybackState::playing);
        QCOMPARE(view.shows("compactRows"), compact);
        // The compact rows replace the button row, the slider and the track name as one set.
        QCOMPARE(view.shows("buttonRow"), !compact);
        QCOMPARE(view.shows("positionSlider"), !compact);
        QCOMPARE(view.shows("trackName"), !compact);
        QCOMPARE(view.shows("timeRow"), times);
        if (!compact) {
            QCOMPARE(view.text("trackName"), QStringLiteral("Evening Tide"));
            // Artist and album are joined by a spaced hyphen.
            QCOMPARE(view.text("trackSubtitle"), QStringLiteral("Mira Oskel - Harbour Lights"));
        }
        if (times) {
            QCOMPARE(view.text("elapsedTime"), QStringLiteral("1:15"));
            // Remaining time is length minus position: 214 minus 75.9 leaves 138.1 seconds, shown
            // as -2:18.
            QCOMPARE(view.text("remainingTime"), QStringLiteral("-2:18"));
        }
        QVERIFY(view.shows("playerPicker"));
        // The player reads without error, so there is no prompt.
        QVERIFY(!view.shows("permissionPrompt"));
    }

    // The view is one live view of its player while on screen, and switching the application
    // moves it; hidden, it is none.
    void countsAsALiveViewWhileShown()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        MusicWidget widget(false);
        {
            HostedWidgetView view(m_engine, widget);
            QVERIFY(view.isReady());
            // Shown and ready, the view counts once on Apple Music.
            QCOMPARE(players.appleMusic.viewCount(), 1);
            // Switching the provider moves the count at once, without QTRY.
            widget.setMusicProviderType(MusicProviderType::spotify);
            QCOMPARE(players.appleMusic.viewCount(), 0);
            QCOMPARE(players.spotify.viewCount(), 1);
            // Hiding and showing take effect through the event loop, hence the QTRY checks.
            view.window().hide();
            QTRY_COMPARE(players.spotify.viewCount(), 0);
            view.window().show();
            QTRY_COMPARE(players.spotify.viewCount(), 1);
        }
        // Destroying the view drops its count.
        QCOMPARE(players.spotify.viewCount(), 0);
    }

    // A player that cannot be read brings the prompt over a widget on the desktop, never over
    // a preview; "Enable" reads it again.
    void permissionPrompt()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        players.appleMusic.fails = true;
        MusicWidget widget(false);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // Failing from the start, the reads reach three errors while the widget is still a
        // preview, so no prompt shows yet.
        QTRY_COMPARE(players.appleMusic.executionErrors(), 3);
        QVERIFY(!view.shows("permissionPrompt"));
        // Leaving preview brings up the prompt once the view updates.
        widget.setPreview(false);
        QTRY_VERIFY(view.shows("permissionPrompt"));
        // Reads succeed again before Enable is pressed, so the new read brings the error count
        // back to zero and the prompt goes away.
        players.appleMusic.fails = false;
        QTest::mouseClick(&view.window(), Qt::LeftButton, Qt::NoModifier,
                          view.place("enableButton").center().toPoint());
        QTRY_VERIFY(!view.shows("permissionPrompt"));
        QCOMPARE(players.appleMusic.executionErrors(), 0);
    }

    // With the full cover, the controls and the picker show only under the pointer.
    void fullCoverHidesTheControls()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        MusicWidget widget(false);
        widget.setShowFullArtwork(true);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // Moving the pointer inside the window shows the controls and the picker.
        QTest::mouseMove(&view.window(), QPoint(40, 40));
        QTRY_VERIFY(view.shows("controls"));
        QVERIFY(view.shows("playerPicker"));
        // A Leave event sent directly to the window simulates the pointer leaving it.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&view.window(), &leave);
        QTRY_VERIFY(!view.shows("controls"));
        QVERIFY(!view.shows("playerPicker"));
        // Without full artwork the controls show again, even with the pointer outside.
        widget.setShowFullArtwork(false);
        QTRY_VERIFY(view.shows("controls"));
        QVERIFY(view.shows("playerPicker"));
    }

    // The subtitle: artist and album, or whichever there is.
    void subtitle()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        // An empty album leaves the subtitle as the artist alone, with no hyphen.
        players.appleMusic.status = playing(QString());
        MusicWidget widget(false);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_COMPARE(view.text("trackSubtitle"), QStringLiteral("Mira Oskel"));
        // Repeat one: its own symbol.
        QCOMPARE(view.find("repeatButton")->property("symbol").toString(),
                 QStringLiteral("repeat.1"));
    }
};

TIRVELLE_TEST_MAIN(MusicWidgetViewTest)
#include "tst_MusicWidgetView.moc"
