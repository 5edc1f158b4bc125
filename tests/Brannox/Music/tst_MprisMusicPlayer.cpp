// The players against a media player of their own (tests/Support/fake-mpris-player.py, another
// process) on a private bus: what they read, what their commands send, failures, a player that
// is gone and one that hangs.
#include "Brannox/Music/AppleMusicPlayer.h"
#include "Brannox/Music/SpotifyPlayer.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <memory>

using Brannox::AppleMusicPlayer;
using Brannox::MusicPlayer;
using Brannox::PlaybackState;
using Brannox::PlayerRepeatMode;
using Brannox::SpotifyPlayer;
using Tirvelle::Test::LoopbackServer;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

namespace {

// The bus name the fake player takes unless started with --name.
const QString fakeName = QStringLiteral("org.mpris.MediaPlayer2.fake");

// An 8×8 PNG of one colour, made in memory; tests read pixel (0, 0) to tell which source's cover
// is shown.
QByteArray pngBytes(QColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// One private dbus-daemon serves the whole test case; fake players are separate python processes
// started per test and killed in cleanup, so no test sees another's player.
class MprisMusicPlayerTest : public QObject
{
    Q_OBJECT

    QProcess m_daemon;
    // The daemon's printed address; every test connection uses it, and each fake gets it through
    // DBUS_SESSION_BUS_ADDRESS.
    QString m_address;
    // A std::list keeps its elements in place, so the QProcess pointers startFake returns stay
    // valid as more fakes are added.
    std::list<QProcess> m_fakes;
    // Numbers connection names: connectToBus returns the existing connection for a name already in
    // use, so each player gets its own, e.g. mpris-test-0 then mpris-test-1.
    int m_connections = 0;

    QDBusConnection bus()
    {
        const QString name = QStringLiteral("mpris-test-%1").arg(m_connections++);
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Returns nullptr if python3 cannot start, if no line arrives within 10 s, or if the first
    // line is not "ready"; callers talk to the fake only after that handshake.
    QProcess* startFake(QStringList arguments = {})
    {
        QProcess& fake = m_fakes.emplace_back();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        fake.setProcessEnvironment(environment);
        // Only stderr is forwarded to the test's output; stdout stays readable for the handshake
        // line.
        fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fake.start("/usr/bin/python3", QStringList{qEnvironmentVariable("TIRVELLE_SOURCE_DIR") +
                                                   "/tests/Support/fake-mpris-player.py"} +
                                           arguments);
        if (!fake.waitForStarted())
            return nullptr;
        // A read can deliver part of a line, so this waits until a whole line is there.
        while (!fake.canReadLine()) {
            if (!fake.waitForReadyRead(10000))
                return nullptr;
        }
        return fake.readLine().trimmed() == "ready" ? &fake : nullptr;
    }

    // Killed and waited for so that no fake outlives its test; clearing the list then destroys the
    // finished processes.
    void stopFakes()
    {
        for (QProcess& fake : m_fakes) {
            fake.kill();
            fake.waitForFinished();
        }
        m_fakes.clear();
    }

    QDBusMessage control(const QString& method, const QVariantList& arguments = {},
                         const QString& service = fakeName)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, "/org/mpris/MediaPlayer2",
                                                           "org.tirvelle.Test.Player", method);
        call.setArguments(arguments);
        // Every call reuses the one connection named "control" and blocks until the fake answers.
        return QDBusConnection::connectToBus(m_address, "control").call(call);
    }

    QStringList calls(const QString& service = fakeName)
    {
        const QDBusMessage reply = control("Calls", {}, service);
        // An answer without arguments gives an empty list.
        return reply.arguments().isEmpty() ? QStringList() : reply.arguments().at(0).toStringList();
    }

    // The length is in microseconds and the cover is passed as URL text.
    void setTrack(const QString& title, const QStringList& artists, const QString& album,
                  qint64 lengthMicroseconds, const QString& art = {})
    {
        control("SetTrack", {title, artists, album, lengthMicroseconds, art});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // --nofork keeps the daemon a child process so cleanupTestCase can end it, and
        // --print-address writes its address as the first line of stdout.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is needed for this test");
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanup() { stopFakes(); }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    // State, track, position, repeat and shuffle as the player has them; the album is read,
    // artists are joined, and the first player shows whole seconds.
    void readsThePlayer()
    {
        // "--playing" makes the fake start playing with the track the checks below expect.
        QVERIFY2(startFake({"--playing"}), "python3 with python3-dbus is needed for this test");
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        QCOMPARE(player.trackName(), QStringLiteral("Evening Tide"));
        QCOMPARE(player.trackArtist(), QStringLiteral("Mira Oskel, The Lanterns"));
        QCOMPARE(player.trackAlbum(), QStringLiteral("Harbour Lights"));
        QCOMPARE(player.trackDuration(), 214.0);
        QCOMPARE(player.playbackTime(), std::optional(83.0));
        QCOMPARE(player.repeatMode(), PlayerRepeatMode::all);
        QVERIFY(player.shuffleMode());
        QCOMPARE(player.executionErrors(), 0);
    }

    // The second player keeps fractions of a second, knows repeat only as on or off.
    void secondPlayerReadsItsName()
    {
        QVERIFY(startFake({"--name", QString(SpotifyPlayer::spotifyBusName)}));
        SpotifyPlayer player(bus());
        // 12,700,000 µs read as 12.7 s and 900,000 µs as 0.9 s: this player keeps the fractions.
        control("SetStatus", {"Paused", qint64(12'700'000)},
                QString(SpotifyPlayer::spotifyBusName));
        control("SetTrack", {"Song", QStringList{"Band"}, "", qint64(900'000), ""},
                QString(SpotifyPlayer::spotifyBusName));
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::paused);
        QCOMPARE(player.playbackTime(), std::optional(12.7));
        QCOMPARE(player.trackDuration(), 0.9);
        // The toggle sends LoopStatus Playlist, which is read back as repeat all.
        player.toggleRepeatMode();
        QTRY_VERIFY(
            calls(QString(SpotifyPlayer::spotifyBusName)).contains("Set LoopStatus Playlist"));
        QTRY_COMPARE(player.repeatMode(), PlayerRepeatMode::all);
    }

    // A track needs a name, nothing more: no album (no genre either) is still a track.
    void trackWithoutAlbum()
    {
        QVERIFY(startFake());
        control("SetStatus", {"Playing", qint64(0)});
        // No artists, no album and a zero length: the artist and album read as empty text and the
        // duration as 0.0.
        setTrack("Untagged", {}, {}, 0);
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        QTRY_COMPARE(player.trackName(), QStringLiteral("Untagged"));
        QCOMPARE(player.trackArtist(), QString());
        QCOMPARE(player.trackAlbum(), QString());
        QCOMPARE(player.trackDuration(), 0.0);
    }

    void commandsReachThePlayer()
    {
        QVERIFY(startFake({"--playing"}));
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        player.togglePlayback();
        // Compared at once, not with QTRY: the toggle updates the state before the player answers.
        QCOMPARE(player.playbackState(), PlaybackState::paused);
        player.nextTrack();
        player.previousTrack();
        // The fraction is dropped: 61.9 s becomes 61 s, sent as 61,000,000 µs together with the
        // track id.
        player.seek(61.9);
        player.toggleRepeatMode();
        player.toggleShuffleMode();
        // The whole list is compared in order, so any extra or reordered call fails the test.
        const QStringList expected{"Get PlaybackStatus",
                                   "PlayPause",
                                   "Next",
                                   "Previous",
                                   "SetPosition /org/tirvelle/track/1 61000000",
                                   "Set LoopStatus None",
                                   "Set Shuffle 0"};
        QTRY_COMPARE(calls(), expected);
        QTRY_COMPARE(player.repeatMode(), PlayerRepeatMode::none);
        QVERIFY(!player.shuffleMode());
        QCOMPARE(player.playbackState(), PlaybackState::paused);
    }

    // Without a track id the position moves by the difference instead.
    void seekWithoutTrackIdMovesBy()
    {
        QVERIFY(startFake());
        // The player reports 10 s: 10,000,000 µs.
        control("SetStatus", {"Playing", qint64(10'000'000)});
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        player.seek(30);
        // seek(30) sends the difference, 30 − 10 = 20 s, as 20,000,000 µs.
        QTRY_COMPARE(calls(), QStringList{"Seek 20000000"});
    }

    void stoppedPlayerStartsTheFirstPlaylist_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        // GetPlaylists asks for one playlist from index 0 in alphabetical order, and the one
        // returned is activated; without playlists a plain Play is sent.
        QTest::newRow("playlists")
            << QStringList()
            << QStringList{"Get PlaybackStatus", "GetPlaylists 0 1 Alphabetical",
                           "ActivatePlaylist /org/tirvelle/playlist/a"};
        QTest::newRow("no playlists")
            << QStringList{"--no-playlists"} << QStringList{"Get PlaybackStatus", "Play"};
    }
    void stoppedPlayerStartsTheFirstPlaylist()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QVERIFY(startFake(arguments));
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::stopped);
        player.togglePlayback();
        // Right after the toggle the player reports loading until the player's change is read.
        QCOMPARE(player.playbackState(), PlaybackState::loading);
        QTRY_COMPARE(calls(), expected);
        // The change it announces is read without waiting for a poll.
        QTRY_COMPARE_WITH_TIMEOUT(player.playbackState(), PlaybackState::playing, 900);
    }

    // Failing calls bring the prompt's count up: at once for the first reading, one by one for
    // polls. "Enable" reads again.
    void failuresAreCounted()
    {
        ManualClock clock;
        // While the scope lives, polls follow this clock, so they happen only when the test
        // advances it.
        SharedClockScope scope(clock);
        QVERIFY(startFake({"--playing"}));
        control("SetErrors", {true});
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        // The first reading makes three failing calls, counted together.
        QTRY_COMPARE(player.executionErrors(), 3);
        control("SetErrors", {false});
        // After retry the count is back to 0 once the reading succeeds.
        player.retry();
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        QCOMPARE(player.executionErrors(), 0);
        control("SetErrors", {true});
        // Each advance by one playing interval runs one poll and adds one failure.
        for (int expected : {1, 2, 3}) {
            clock.advance(MusicPlayer::playingPollInterval);
            QTRY_COMPARE(player.executionErrors(), expected);
        }
        // After three failures the player reports that it is not authorized.
        QVERIFY(!player.isAuthorized());
    }

    // No player, or one that went: "not running", which is no failure.
    void goneIsNotRunning()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        // Gives the first reading time to find no player; the clock is not advanced, so no poll
        // follows.
        QTest::qWait(100);
        QCOMPARE(player.playbackState(), PlaybackState::none);
        QCOMPARE(player.executionErrors(), 0);

        QProcess* fake = startFake({"--playing"});
        QVERIFY(fake);
        // Only the next idle poll discovers the new player.
        clock.advance(MusicPlayer::idlePollInterval);
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        fake->kill();
        fake->waitForFinished();
        // After the kill, the next playing poll finds nothing and the state falls back to none.
        clock.advance(MusicPlayer::playingPollInterval);
        QTRY_COMPARE(player.playbackState(), PlaybackState::none);
        QVERIFY(!player.hasTrack());
        QCOMPARE(player.executionErrors(), 0);
        // Commands to a player that is not running do nothing and fail nothing.
        player.nextTrack();
        QTest::qWait(50);
        QCOMPARE(player.executionErrors(), 0);
    }

    // Without a configured name, the first MPRIS player on the bus other than the second
    // provider's.
    void findsTheFirstOtherPlayer()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        QVERIFY(startFake({"--name", QString(SpotifyPlayer::spotifyBusName), "--playing"}));
        // An empty name makes the player search the bus itself; the only player present carries
        // SpotifyPlayer's name, so nothing is chosen.
        AppleMusicPlayer player(bus(), QString());
        player.addView();
        QTest::qWait(100);
        QCOMPARE(player.playbackState(), PlaybackState::none);
        QVERIFY(player.busName().isEmpty());

        QVERIFY(startFake({"--name", "org.mpris.MediaPlayer2.zed", "--playing"}));
        // The next idle poll finds the newly started player.
        clock.advance(MusicPlayer::idlePollInterval);
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        QCOMPARE(player.busName(), QStringLiteral("org.mpris.MediaPlayer2.zed"));
    }

    // A player that never answers costs a time-out, not the interface: the event loop keeps
    // turning while the call waits, and the failure counts.
    void hungPlayerBlocksNothing()
    {
        QVERIFY(startFake({"--playing"}));
        control("SetHang", {true});
        AppleMusicPlayer player(bus(), fakeName);
        QElapsedTimer elapsed;
        elapsed.start();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        // Ticks every 50 ms; the count shows whether the event loop kept running while calls
        // waited.
        ticker.start(50);
        player.addView();
        player.togglePlayback();
        player.nextTrack();
        // Three calls were issued, yet under 100 ms has passed: none of them blocked.
        QVERIFY(elapsed.elapsed() < 100);
        QTRY_COMPARE_WITH_TIMEOUT(player.executionErrors(), 3, 5000);
        // The failures come only after at least 1.9 s of waiting, and at least 30 ticks of 50 ms
        // ran meanwhile.
        QVERIFY(elapsed.elapsed() >= 1900);
        QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
    }

    // A dragged slider sends a seek per step: behind a hung player only the latest waits.
    void seeksBehindAHungPlayerCoalesce()
    {
        QVERIFY(startFake({"--playing"}));
        control("SetHang", {true});
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        // Waits until the first reading's calls to the hung player have given up, so the count
        // below holds seeks only.
        QTRY_VERIFY(player.pendingCalls() == 0);
        for (int step = 0; step < 120; ++step)
            player.seek(step);
        // 120 seeks leave at most one call pending.
        QVERIFY2(player.pendingCalls() <= 1, qPrintable(QString::number(player.pendingCalls())));
    }

    // Play/pause on a player that is not running starts its desktop entry, waits, then plays.
    void startsAPlayerThatIsNotRunning()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        const QString applications =
            QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QVERIFY(QDir().mkpath(applications));
        QFile entry(applications + "/fake.desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // Exec=false keeps the entry from running anything; the launcher set below starts the fake
        // instead.
        entry.write("[Desktop Entry]\nType=Application\nName=Fake\nExec=false\n");
        entry.close();

        AppleMusicPlayer player(bus(), fakeName);
        QString launched;
        // Records the entry's path and reports whether the fake started, standing in for the
        // desktop launch.
        player.setLauncher([this, &launched](const QString& path) {
            launched = path;
            return startFake() != nullptr;
        });
        player.addView();
        player.togglePlayback();
        QTRY_COMPARE(launched, entry.fileName());
        // Before launchDelay has passed on the manual clock, nothing may reach the new player.
        QTest::qWait(50);
        QVERIFY(calls().isEmpty());
        clock.advance(MusicPlayer::launchDelay);
        // Once the delay has passed, the stopped player starts its first playlist as in
        // stoppedPlayerStartsTheFirstPlaylist.
        QTRY_COMPARE(calls(), (QStringList{"Get PlaybackStatus", "GetPlaylists 0 1 Alphabetical",
                                           "ActivatePlaylist /org/tirvelle/playlist/a"}));
        entry.remove();
    }

    void spotifyIsInstalledWithItsDesktopEntry()
    {
        SpotifyPlayer player(bus());
        QVERIFY(!player.isInstalled());
        QCOMPARE(player.name(), QStringLiteral("Spotify (Not installed)"));
        const QString applications =
            QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QVERIFY(QDir().mkpath(applications));
        QFile entry(applications + "/spotify.desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Spotify\nExec=false\n");
        entry.close();
        // Installation is judged by the desktop entry alone, and the name drops its "(Not
        // installed)" suffix.
        QVERIFY(player.isInstalled());
        QCOMPARE(player.name(), QStringLiteral("Spotify"));
        QVERIFY(QUrl(player.installURL()).scheme() == "https");
        entry.remove();
    }

    // Covers are read from files and http(s) only, and only what answers with success and
    // decodes as a picture shows.
    void artworkAddresses()
    {
        QTemporaryDir folder;
        QFile cover(folder.filePath("cover.png"));
        QVERIFY(cover.open(QIODevice::WriteOnly));
        cover.write(pngBytes(Qt::red));
        cover.close();
        const QString fifo = folder.filePath("fifo.png");
        // A named pipe with owner-only rights; opening it for reading would block until a writer
        // appears.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        LoopbackServer server;
        server.answer("/cover.png", {.body = pngBytes(Qt::green)});
        // The body is a valid PNG, so only the 404 status can make it refused.
        server.answer("/missing.png", {.status = 404, .body = pngBytes(Qt::blue)});

        QVERIFY(startFake());
        control("SetStatus", {"Playing", qint64(0)});
        AppleMusicPlayer player(bus(), fakeName);
        player.addView();
        const auto show = [&](const QString& title, const QUrl& art) {
            // Every track is 100 s long: 100,000,000 µs.
            setTrack(title, {"Artist"}, "Album", 100'000'000, art.toString());
            QTRY_COMPARE(player.trackName(), title);
        };
        show("file", QUrl::fromLocalFile(cover.fileName()));
        QTRY_VERIFY(player.hasArtwork());
        QCOMPARE(player.artworkImage().pixelColor(0, 0), QColor(Qt::red));
        // A new track without a cover shows none.
        show("none", QUrl());
        QTRY_VERIFY(!player.hasArtwork());
        show("http", server.url("/cover.png"));
        QTRY_VERIFY(player.hasArtwork());
        QCOMPARE(player.artworkImage().pixelColor(0, 0), QColor(Qt::green));
        // Refused: a FIFO (never opened, so nothing waits), another scheme, an error status.
        for (const QUrl& refused : {QUrl::fromLocalFile(fifo), QUrl("ftp://127.0.0.1/cover.png"),
                                    server.url("/missing.png")}) {
            // Clearing the cover first makes sure any artwork seen afterwards could only come from
            // the refused address.
            show("none", QUrl());
            QTRY_VERIFY(!player.hasArtwork());
            show(refused.toString(), refused);
            // A fixed wait, since an absence cannot be polled for: time for a cover to arrive if
            // it were accepted.
            QTest::qWait(200);
            QVERIFY2(!player.hasArtwork(), qPrintable(refused.toString()));
        }
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
TIRVELLE_TEST_MAIN(MprisMusicPlayerTest)
#include "tst_MprisMusicPlayer.moc"
