// The first player against a real one: mpv with its MPRIS script, playing tagged files that sox
// makes, on a private bus. What we read must be what playerctl reads, and what we send must
// change what playerctl reads.
#include "Brannox/Music/AppleMusicPlayer.h"
#include "tests/Support/TestMain.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using Brannox::AppleMusicPlayer;
using Brannox::PlaybackState;
using Brannox::PlayerRepeatMode;

class MpvPlayerTest : public QObject
{
    Q_OBJECT

    QProcess m_daemon;
    QString m_address;
    QTemporaryDir m_folder;
    QProcess m_mpv;

    QString playerctl(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        process.setProcessEnvironment(environment);
        process.start("playerctl", QStringList{"-p", "mpv"} + arguments);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    bool makeTrack(const QString& file, const QString& title, const QString& artist,
                   const QString& album, int seconds)
    {
        QProcess sox;
        sox.start("sox",
                  {"-n", "--add-comment", "TITLE=" + title, "--add-comment", "ARTIST=" + artist,
                   "--add-comment", "ALBUM=" + album, m_folder.filePath(file), "synth",
                   QString::number(seconds), "sine", "440", "vol", "0.5"});
        return sox.waitForFinished(20000) && sox.exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* program : {"mpv", "playerctl", "sox", "dbus-daemon"})
            QVERIFY2(!QStandardPaths::findExecutable(program).isEmpty(), program);
        QVERIFY2(QFile::exists("/usr/lib/mpv-mpris/mpris.so"), "mpv-mpris is needed");
        QVERIFY(makeTrack("1.ogg", "First Light", "Sine Band", "Test Tones", 120));
        QVERIFY(makeTrack("2.ogg", "Second Wind", "Square Club", "More Tones", 120));
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        m_mpv.setProcessEnvironment(environment);
        m_mpv.start("mpv", {"--no-config", "--no-terminal", "--ao=null", "--vo=null",
                            "--script=/usr/lib/mpv-mpris/mpris.so", m_folder.filePath("1.ogg"),
                            m_folder.filePath("2.ogg")});
        QVERIFY(m_mpv.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({"status"}), QStringLiteral("Playing"), 10000);
    }

    void cleanupTestCase()
    {
        m_mpv.kill();
        m_mpv.waitForFinished();
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void readsWhatPlayerctlReads()
    {
        AppleMusicPlayer player(QDBusConnection::connectToBus(m_address, "reads"),
                                "org.mpris.MediaPlayer2.mpv");
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        // The player fills its tags in after it starts; the next reading has them.
        QTRY_COMPARE(player.trackArtist(), playerctl({"metadata", "xesam:artist"}));
        QCOMPARE(player.trackName(), playerctl({"metadata", "xesam:title"}));
        QCOMPARE(player.trackAlbum(), playerctl({"metadata", "xesam:album"}));
        QCOMPARE(player.trackDuration(), playerctl({"metadata", "mpris:length"}).toDouble() / 1e6);
        QCOMPARE(player.trackName(), QStringLiteral("First Light"));
        // Whole seconds, within the second that passes between the two readings.
        const double position = playerctl({"position"}).toDouble();
        QVERIFY(player.playbackTime());
        QVERIFY2(std::abs(*player.playbackTime() - std::trunc(position)) <= 2,
                 qPrintable(QString("%1 / %2").arg(*player.playbackTime()).arg(position)));
        QCOMPARE(*player.playbackTime(), std::trunc(*player.playbackTime()));
        QCOMPARE(player.repeatMode() == PlayerRepeatMode::none, playerctl({"loop"}) == "None");
        QCOMPARE(player.shuffleMode(), playerctl({"shuffle"}) == "On");
    }

    void commandsChangeWhatPlayerctlReads()
    {
        AppleMusicPlayer player(QDBusConnection::connectToBus(m_address, "commands"),
                                "org.mpris.MediaPlayer2.mpv");
        player.addView();
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);

        player.togglePlayback();
        QTRY_COMPARE(playerctl({"status"}), QStringLiteral("Paused"));
        QTRY_COMPARE(player.playbackState(), PlaybackState::paused);

        player.seek(42.8);
        QTRY_VERIFY(std::abs(playerctl({"position"}).toDouble() - 42) < 0.5);
        // A drag's many seeks: the player ends where the last one points.
        for (int step = 0; step <= 60; ++step)
            player.seek(10 + step);
        // The seek waiting and at most a poll or two beside it, not sixty seeks.
        QVERIFY2(player.pendingCalls() <= 3, qPrintable(QString::number(player.pendingCalls())));
        QTRY_VERIFY(std::abs(playerctl({"position"}).toDouble() - 70) < 0.5);
        player.seek(42.8);
        QTRY_VERIFY(std::abs(playerctl({"position"}).toDouble() - 42) < 0.5);
        // 42 s, as the player reports it (a hair under, at times) cut to whole seconds.
        QTRY_VERIFY(player.playbackTime() && std::abs(*player.playbackTime() - 42) <= 1);

        const PlayerRepeatMode before = player.repeatMode();
        player.toggleRepeatMode();
        const QString loop = before == PlayerRepeatMode::none  ? "Track"
                             : before == PlayerRepeatMode::one ? "Playlist"
                                                               : "None";
        QTRY_COMPARE(playerctl({"loop"}), loop);
        // This player keeps its shuffle as it is whatever it is sent; after the toggle we show
        // what it read back, which is what playerctl reads.
        player.toggleShuffleMode();
        QTest::qWait(300);
        QTRY_COMPARE(player.shuffleMode(), playerctl({"shuffle"}) == "On");

        player.nextTrack();
        QTRY_COMPARE(playerctl({"metadata", "xesam:title"}), QStringLiteral("Second Wind"));
        QTRY_COMPARE(player.trackName(), QStringLiteral("Second Wind"));
        QCOMPARE(player.trackArtist(), QStringLiteral("Square Club"));
        player.previousTrack();
        QTRY_COMPARE(playerctl({"metadata", "xesam:title"}), QStringLiteral("First Light"));

        player.togglePlayback();
        QTRY_COMPARE(playerctl({"status"}), QStringLiteral("Playing"));
        QTRY_COMPARE(player.playbackState(), PlaybackState::playing);
        QCOMPARE(player.executionErrors(), 0);
    }

    // Killing the player: not running at the next poll, and no failure.
    void killedPlayerIsNotRunning()
    {
        AppleMusicPlayer player(QDBusConnection::connectToBus(m_address, "killed"),
                                "org.mpris.MediaPlayer2.mpv");
        player.addView();
        QTRY_VERIFY(player.hasTrack());
        m_mpv.kill();
        m_mpv.waitForFinished();
        QTRY_COMPARE(player.playbackState(), PlaybackState::none);
        QVERIFY(!player.hasTrack());
        QCOMPARE(player.executionErrors(), 0);
    }
};

TIRVELLE_TEST_MAIN(MpvPlayerTest)
#include "tst_MpvPlayer.moc"
