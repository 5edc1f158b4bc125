/*
 * Unit tests for MusicWidget outside any view: how it decodes and writes its two stored keys, its
 * registry entry, how its authorisation follows the chosen shared player's count of failed reads,
 * and how playback times are formatted. Tests that touch players install their own FailingPlayer
 * pair through InstalledPlayers before building the widget. A ManualClock drives the polling, so a
 * test moves time only by calling clock.advance.
 */
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Music/MusicFormat.h"
#include "Brannox/Music/MusicPlayer.h"
#include "Brannox/Music/MusicWidget.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QTest>

#include <cmath>
#include <limits>

using Brannox::Components;
using Brannox::MusicPlayer;
using Brannox::MusicProviderType;
using Brannox::MusicWidget;
using Brannox::PlayerRepeatMode;
using Brannox::PlayerStatus;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;

namespace {

/// A player that fails every reading when told to.
class FailingPlayer final : public MusicPlayer
{
public:
    // Read on every fetchStatus, so flipping it between polls decides whether the next reading
    // fails or succeeds.
    bool fails = false;
    QString name() const override { return QStringLiteral("Failing"); }

protected:
    // Replies before returning: a failure with a fixed error text when fails is set, otherwise a
    // default PlayerStatus.
    void fetchStatus(Reply<PlayerStatus> done) override
    {
        if (fails)
            done(std::unexpected(QStringLiteral("Error: denied")));
        else
            done(PlayerStatus{});
    }
    // Every command succeeds at once and changes nothing, so status reads are the only thing that
    // can fail.
    void performTogglePlayback(Reply<void> done) override { done({}); }
    void performNextTrack(Reply<void> done) override { done({}); }
    void performPreviousTrack(Reply<void> done) override { done({}); }
    void performSetRepeatMode(PlayerRepeatMode, Reply<void> done) override { done({}); }
    void performSetShuffleEnabled(bool, Reply<void> done) override { done({}); }
    void performSetPlaybackTime(double, Reply<void> done) override { done({}); }
    // Always answers none, whatever the current mode.
    PlayerRepeatMode nextRepeatMode(PlayerRepeatMode) const override
    {
        return PlayerRepeatMode::none;
    }
};

/// Installs two failing players as the shared ones for the test's length.
class InstalledPlayers
{
public:
    // setShared returns the player it replaces; both are kept so the destructor can put them back.
    InstalledPlayers()
    {
        m_previous[0] = MusicPlayer::setShared(MusicProviderType::appleMusic, &appleMusic);
        m_previous[1] = MusicPlayer::setShared(MusicProviderType::spotify, &spotify);
    }
    // The destructor body runs before the two member players are destroyed, so the shared slots
    // are restored while these players still exist.
    ~InstalledPlayers()
    {
        MusicPlayer::setShared(MusicProviderType::appleMusic, m_previous[0]);
        MusicPlayer::setShared(MusicProviderType::spotify, m_previous[1]);
    }
    FailingPlayer appleMusic;
    FailingPlayer spotify;

private:
    // Null until the constructor fills it.
    MusicPlayer* m_previous[2] = {};
};

} // namespace

class MusicWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesTheProvider_data()
    {
        QTest::addColumn<Components>("components");
        QTest::addColumn<MusicProviderType>("provider");
        QTest::addColumn<bool>("fullArtwork");
        // Absent keys fall back to Apple Music and no full artwork.
        QTest::newRow("missing") << Components{} << MusicProviderType::appleMusic << false;
        QTest::newRow("Spotify") << Components{{"musicProviderType", "Spotify"},
                                               {"showFullArtwork", true}}
                                 << MusicProviderType::spotify << true;
        // The provider text must match exactly: lower-case spotify is not recognised and leaves
        // the default.
        QTest::newRow("lower case") << Components{{"musicProviderType", "spotify"}}
                                    << MusicProviderType::appleMusic << false;
        // Wrong value types are ignored as well: the number 1 is no provider, and the text yes is
        // not read as true.
        QTest::newRow("not a text")
            << Components{{"musicProviderType", 1}, {"showFullArtwork", "yes"}}
            << MusicProviderType::appleMusic << false;
        QTest::newRow("Apple Music") << Components{{"musicProviderType", "Apple Music"}}
                                     << MusicProviderType::appleMusic << false;
    }
    // Each row builds a widget from its components and checks both decoded values.
    void decodesTheProvider()
    {
        QFETCH(Components, components);
        MusicWidget widget(components);
        QTEST(widget.musicProviderType(), "provider");
        QTEST(widget.showFullArtwork(), "fullArtwork");
    }

    // The stored form: the two keys beside the window's, in their raw forms.
    void components()
    {
        // The defaults are written out too, not left absent.
        MusicWidget widget(false);
        const Components components = widget.components();
        QCOMPARE(components.value("musicProviderType"), QVariant("Apple Music"));
        QCOMPARE(components.value("showFullArtwork"), QVariant(false));
        QVERIFY(components.contains("size"));
        widget.setMusicProviderType(MusicProviderType::spotify);
        widget.setShowFullArtwork(true);
        // Round trip: a widget built from the written components reads back both changed values.
        MusicWidget copy(widget.components());
        QCOMPARE(copy.musicProviderType(), MusicProviderType::spotify);
        QVERIFY(copy.showFullArtwork());
        // An unknown text from QML changes nothing.
        widget.setMusicProviderTypeText("Radio");
        QCOMPARE(widget.musicProviderType(), MusicProviderType::spotify);
    }

    void registryRow()
    {
        // The result is tested before it is dereferenced below.
        const auto kind = Brannox::WidgetRegistry::kind(u"music");
        QVERIFY(kind);
        QCOMPARE(kind->title, QStringLiteral("Music"));
        // The widget offers every default size.
        QCOMPARE(kind->sizes, Brannox::BaseWidget::defaultSizeTypes());
        QVERIFY(kind->options.color);
        QVERIFY(!kind->options.background);
        QVERIFY(kind->firstRun.isEmpty());
        QCOMPARE(kind->gallery.size(), 1);
        QCOMPARE(kind->gallery.first().place, 15);
    }

    // Authorised below three failures; asking changes nothing on either player.
    void authorizationFollowsTheChosenPlayer()
    {
        // Declared first, so the clock outlives the players and the widget, which are destroyed in
        // reverse order.
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        MusicWidget widget(false);
        widget.setPreview(false);
        // Failing is switched on before addView, and the test expects three errors right after it,
        // with no clock advance.
        players.appleMusic.fails = true;
        players.appleMusic.addView();
        QCOMPARE(players.appleMusic.executionErrors(), 3);
        QVERIFY(!widget.isAuthorized());
        // Neither authorised nor a preview, so the prompt is needed; turning preview on removes
        // it.
        QVERIFY(widget.needsPermissionPrompt());
        widget.setPreview(true);
        QVERIFY(!widget.needsPermissionPrompt());

        // Spotify has no errors, so choosing it makes the widget authorised: authorisation is read
        // from the chosen player.
        widget.setMusicProviderType(MusicProviderType::spotify);
        QVERIFY(widget.isAuthorized());
        // Asking about authorisation only reads state: Apple Music keeps the single view added by
        // hand, and Spotify gains none.
        QCOMPARE(players.appleMusic.viewCount(), 1);
        QCOMPARE(players.spotify.viewCount(), 0);
        QVERIFY(!players.spotify.inUse());
    }

    void authorizationThreshold_data()
    {
        QTest::addColumn<int>("failedPolls");
        QTest::addColumn<bool>("authorized");
        // Two failures stay authorised and three do not.
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << false;
    }
    void authorizationThreshold()
    {
        QFETCH(int, failedPolls);
        ManualClock clock;
        SharedClockScope scope(clock);
        InstalledPlayers players;
        MusicWidget widget(false);
        // The view is added while reads still succeed, so only the polls advanced below fail and
        // the error count equals failedPolls.
        players.appleMusic.addView();
        players.appleMusic.fails = true;
        // Each advance by idlePollInterval is expected to give exactly one poll.
        for (int i = 0; i < failedPolls; ++i)
            clock.advance(MusicPlayer::idlePollInterval);
        QCOMPARE(players.appleMusic.executionErrors(), failedPolls);
        QTEST(widget.isAuthorized(), "authorized");
    }

    void formatsPlaybackTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        // The fraction is dropped: 75.9 seconds is 1 minute and 15 seconds.
        QTest::newRow("fraction") << 75.9 << "1:15";
        // Minutes are not folded into hours: 3600 seconds is 60:00.
        QTest::newRow("an hour") << 3600.0 << "60:00";
        QTest::newRow("negative") << -5.0 << "0:-5";
        // Not-a-number, like infinity below, shows 0:00.
        QTest::newRow("not a number") << std::nan("") << "0:00";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0:00";
    }
    void formatsPlaybackTime()
    {
        QFETCH(double, seconds);
        QTEST(Brannox::formatPlaybackTime(seconds), "text");
    }
};

TIRVELLE_TEST_MAIN(MusicWidgetTest)
#include "tst_MusicWidget.moc"
