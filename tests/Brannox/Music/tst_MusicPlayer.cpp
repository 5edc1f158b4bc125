/*
 * Tests the polling, failure counting, call queue, optimistic display and artwork handling of the
 * MusicPlayer base through ScriptedPlayer, which holds every player call in a queue until the test
 * answers it. Each test installs a ManualClock through SharedClockScope, so poll rhythms are
 * driven by clock.advance instead of real time. A test adds a view, which issues the first status
 * call. It then sets `status`, calls answer() to complete the oldest waiting call, and checks what
 * the base shows and which call it issued next, as logged in `calls`. Cover loads are held in
 * artworkAnswer, so covers can be delivered late or out of order.
 */
#include "Brannox/Music/MusicPlayer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <deque>

using Brannox::ArtworkSource;
using Brannox::MusicPlayer;
using Brannox::PlaybackState;
using Brannox::PlayerRepeatMode;
using Brannox::PlayerStatus;
using Brannox::Track;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

namespace {

// Encodes a 4×4 image of one colour as PNG, giving cover bytes whose pixel (0, 0) a test can check
// after the base decodes them.
QByteArray pngBytes(QColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A player whose calls wait until the test answers them, in order, so the test sees every call
/// the base makes and when.
class ScriptedPlayer final : public MusicPlayer
{
public:
    // One call the base has made that has not yet been answered: its label as logged in `calls`,
    // and the callback that completes it with nullopt for success or a failure message.
    struct Pending
    {
        QString call;
        std::function<void(std::optional<QString> failure)> answer;
    };

    // What the next answered status call returns; tests change it between answers to act as the
    // player changing.
    PlayerStatus status;
    // First in, first out: answer() takes the front, so calls complete in the order they were
    // made.
    std::deque<Pending> pending;
    // Every label ever issued, never cleared, so tests compare its size and last entry to see when
    // the base issued its next call.
    QList<QString> calls;
    QList<QUrl> artworkLoads;
    // Holds only the latest load's callback; each new load overwrites it, which is why
    // staleArtworkIsDropped copies the first one before the second track arrives.
    std::function<void(std::optional<QByteArray>)> artworkAnswer;

    QString name() const override { return QStringLiteral("Scripted"); }

    /// Answers the oldest call: a status call with `status`, unless it fails.
    QString answer(std::optional<QString> failure = std::nullopt)
    {
        if (pending.empty())
            return {};
        // The entry is taken off the queue before its callback runs, so the queue holds only
        // unanswered calls while the base reacts, for example by issuing its next call.
        Pending next = std::move(pending.front());
        pending.pop_front();
        next.answer(failure);
        return next.call;
    }

    using MusicPlayer::refreshSoon;

protected:
    void fetchStatus(Reply<PlayerStatus> done) override
    {
        // The callback reads `status` when it is answered, not when it is asked, so a test may set
        // status after the call appears, as pollsOnlyWhileAViewShows does.
        record(QStringLiteral("status"), [this, done](std::optional<QString> failure) {
            if (failure)
                done(std::unexpected(*failure));
            else
                done(status);
        });
    }
    void performTogglePlayback(Reply<void> done) override { command("toggle", done); }
    void performNextTrack(Reply<void> done) override { command("next", done); }
    void performPreviousTrack(Reply<void> done) override { command("previous", done); }
    void performSetRepeatMode(PlayerRepeatMode mode, Reply<void> done) override
    {
        // On success, one is stored as all, so the next reading differs from what was sent;
        // toggleRepeatReadsBack uses this to see the read-back value win.
        command("repeat " + toRaw(mode), [this, mode, done](auto result) {
            if (result)
                status.repeatMode = mode == PlayerRepeatMode::one ? PlayerRepeatMode::all : mode;
            done(result);
        });
    }
    void performSetShuffleEnabled(bool enabled, Reply<void> done) override
    {
        // Shuffle is never written into `status`, so the next reading still reports the old value,
        // as toggleShuffleFlipsAtOnce expects.
        command(enabled ? "shuffle on" : "shuffle off", done);
    }
    void performSetPlaybackTime(double seconds, Reply<void> done) override
    {
        command("seek " + QString::number(seconds), done);
    }
    PlayerRepeatMode nextRepeatMode(PlayerRepeatMode after) const override
    {
        // Cycles only between none and one, so a toggle from none shows one.
        return after == PlayerRepeatMode::none ? PlayerRepeatMode::one : PlayerRepeatMode::none;
    }
    // Never answers by itself; the test calls artworkAnswer when it chooses.
    void loadArtwork(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) override
    {
        artworkLoads.append(url);
        artworkAnswer = std::move(done);
    }

private:
    void record(const QString& call, std::function<void(std::optional<QString>)> answer)
    {
        calls.append(call);
        pending.push_back({call, std::move(answer)});
    }
    void command(const QString& call, Reply<void> done)
    {
        // Maps a failure message to std::unexpected and success to an empty value.
        record(call, [done](std::optional<QString> failure) {
            if (failure)
                done(std::unexpected(*failure));
            else
                done({});
        });
    }
};

PlayerStatus playing(const Track& track, std::optional<ArtworkSource> artwork = std::nullopt)
{
    PlayerStatus status;
    status.state = PlaybackState::playing;
    // stoppedClearsTheTrack checks that this position is shown while the player plays.
    status.position = 12.5;
    status.track = track;
    status.artwork = std::move(artwork);
    return status;
}

const Track first{QStringLiteral("First"), QStringLiteral("Artist"), QStringLiteral("Album"), 180};
// Unlike first, this track has an empty album.
const Track second{QStringLiteral("Second"), QStringLiteral("Artist"), {}, 200};

} // namespace

class MusicPlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing is read while no view shows the player; the first view's reading is critical,
    // then polls follow at the state's rhythm until the last view goes.
    void pollsOnlyWhileAViewShows()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        clock.advance(10s);
        QVERIFY(player.calls.isEmpty());

        player.addView();
        // The first view issues a reading at once, before any clock advance.
        QCOMPARE(player.calls, QList<QString>{"status"});
        player.status = playing(first);
        player.answer();
        QCOMPARE(player.playbackState(), PlaybackState::playing);
        // Playing polls every second, counted from the answer: 999 ms later there is still one
        // call, and 1000 ms later there are two.
        clock.advance(999ms);
        QCOMPARE(player.calls.size(), 1);
        clock.advance(1ms);
        QCOMPARE(player.calls.size(), 2);

        // Paused: every two seconds.
        player.status.state = PlaybackState::paused;
        // The second reading reports paused, so the next poll comes two seconds later instead of
        // one.
        player.answer();
        clock.advance(1999ms);
        QCOMPARE(player.calls.size(), 2);
        clock.advance(1ms);
        QCOMPARE(player.calls.size(), 3);
        player.answer();

        player.removeView();
        // With no view left, ten seconds pass without a call.
        clock.advance(10s);
        QCOMPARE(player.calls.size(), 3);
    }

    // Two views of one player are one poll stream: neither stops the other.
    void twoViewsShareOnePollStream()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        QSignalSpy inUse(&player, &MusicPlayer::inUseChanged);
        player.addView();
        player.addView();
        QCOMPARE(player.viewCount(), 2);
        // The first reading is answered; two seconds later the second poll comes, and after one
        // view goes a third still follows.
        player.answer();
        clock.advance(2s);
        player.answer();
        player.removeView();
        QVERIFY(player.inUse());
        clock.advance(2s);
        QCOMPARE(player.calls.size(), 3);
        // inUse changed only when the first view came, not when the second came or one of the two
        // went.
        QCOMPARE(inUse.count(), 1);
    }

    // A failed first reading brings the prompt at once; failed polls one by one; any success
    // clears the count; the last view going forgets it.
    void countsFailures()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        // A failed first reading sets the count straight to 3, the same level three failed polls
        // reach, and the player reads as unauthorized.
        player.answer(QStringLiteral("Error: denied"));
        QCOMPARE(player.executionErrors(), 3);
        QVERIFY(!player.isAuthorized());
        clock.advance(2s);
        player.answer();
        QCOMPARE(player.executionErrors(), 0);
        for (int expected : {1, 2, 3}) {
            clock.advance(2s);
            player.answer(QStringLiteral("Error: no reply"));
            QCOMPARE(player.executionErrors(), expected);
        }
        QVERIFY(!player.isAuthorized());
        player.removeView();
        QCOMPARE(player.executionErrors(), 0);
    }

    // Commands are never counted, and an answer that arrives after the last view went is not
    // counted either.
    void commandsAndLateAnswersAreNotCounted()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.answer();
        player.nextTrack();
        // answer() returns the failed call's label, which proves it was the command that failed
        // and not a poll.
        QCOMPARE(player.answer(QStringLiteral("Error: failed")), QStringLiteral("next"));
        QCOMPARE(player.executionErrors(), 0);

        // The poll issued at 2 s is still waiting when the last view goes, so its failure arrives
        // late.
        clock.advance(2s);
        player.removeView();
        QCOMPARE(player.answer(QStringLiteral("Error: late")), QStringLiteral("status"));
        QCOMPARE(player.executionErrors(), 0);
    }

    // "Enable": the count is forgotten and the player read again, critically.
    void retryReadsAgain()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.answer(QStringLiteral("Error: denied"));
        QCOMPARE(player.executionErrors(), 3);
        player.retry();
        QCOMPARE(player.executionErrors(), 0);
        // Exactly one new status call is issued by the retry.
        QCOMPARE(player.pending.size(), std::size_t(1));
        player.answer(QStringLiteral("Error: still denied"));
        QCOMPARE(player.executionErrors(), 3);
    }

    // One call at a time, in order: a player that does not answer holds the others back but
    // never the caller, and polls do not pile up behind it.
    void callsRunOneAtATime()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.nextTrack();
        player.seek(61.9);
        // The command and the seek queue behind the unanswered first reading and are not sent yet.
        QCOMPARE(player.calls, QList<QString>{"status"});
        clock.advance(10s);
        QCOMPARE(player.calls, QList<QString>{"status"});
        QCOMPARE(player.pendingCalls(), 2);
        player.answer();
        QCOMPARE(player.calls.last(), QStringLiteral("next"));
        player.answer();
        // The seek label carries QString::number(61.9), so the value reaches the player unrounded.
        QCOMPARE(player.calls.last(), QStringLiteral("seek 61.9"));
        player.answer();
        QCOMPARE(player.pendingCalls(), 0);
    }

    // The state shown at once after a toggle: paused and playing swap, while stopped and not
    // running show loading until a reading arrives.
    void togglePlaybackShowsTheExpectedStateAtOnce_data()
    {
        QTest::addColumn<PlaybackState>("before");
        QTest::addColumn<PlaybackState>("shown");
        QTest::newRow("paused") << PlaybackState::paused << PlaybackState::playing;
        QTest::newRow("playing") << PlaybackState::playing << PlaybackState::paused;
        QTest::newRow("stopped") << PlaybackState::stopped << PlaybackState::loading;
        QTest::newRow("not running") << PlaybackState::none << PlaybackState::loading;
    }
    void togglePlaybackShowsTheExpectedStateAtOnce()
    {
        QFETCH(PlaybackState, before);
        QFETCH(PlaybackState, shown);
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.status.state = before;
        player.answer();
        player.togglePlayback();
        QCOMPARE(player.playbackState(), shown);
        // The state is shown before the toggle is answered, and the toggle is the next call
        // issued.
        QCOMPARE(player.answer(), QStringLiteral("toggle"));
        // The real state comes with the next reading.
        clock.advance(2s);
        player.status.state = PlaybackState::playing;
        player.answer();
        QCOMPARE(player.playbackState(), PlaybackState::playing);
    }

    // Stopped: no track, no position, no cover.
    void stoppedClearsTheTrack()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.status = playing(first, ArtworkSource(QUrl("file:///cover.png")));
        player.answer();
        // QTRY lets the event loop run until the decoded cover shows.
        player.artworkAnswer(pngBytes(Qt::red));
        QTRY_VERIFY(player.hasArtwork());
        QCOMPARE(player.playbackTime(), std::optional(12.5));
        QCOMPARE(player.currentTrack(), std::optional(first));

        player.status.state = PlaybackState::stopped;
        // One second is the playing rhythm, so this advance brings the next reading.
        clock.advance(1s);
        player.answer();
        QCOMPARE(player.currentTrack(), std::nullopt);
        QCOMPARE(player.playbackTime(), std::nullopt);
        QVERIFY(!player.hasArtwork());
    }

    // The cover is asked for once per new track; a reading without a track changes nothing.
    void artworkOncePerTrack()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.status = playing(first, ArtworkSource(QUrl("https://covers.example/1.png")));
        player.answer();
        clock.advance(1s);
        // A second reading of the same track does not load its cover again.
        player.answer();
        QCOMPARE(player.artworkLoads.size(), 1);

        // A reading with no track leaves the shown track as it was.
        player.status.track.reset();
        clock.advance(1s);
        player.answer();
        QCOMPARE(player.currentTrack(), std::optional(first));

        player.status = playing(second, ArtworkSource(QUrl("https://covers.example/2.png")));
        clock.advance(1s);
        player.answer();
        QCOMPARE(player.artworkLoads, (QList<QUrl>{QUrl("https://covers.example/1.png"),
                                                   QUrl("https://covers.example/2.png")}));
    }

    // A slow cover of the previous track never replaces the current one's.
    void staleArtworkIsDropped()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.status = playing(first, ArtworkSource(QUrl("https://covers.example/1.png")));
        player.answer();
        // Copied before the second track's load overwrites artworkAnswer.
        auto firstAnswer = player.artworkAnswer;
        player.status = playing(second, ArtworkSource(QUrl("https://covers.example/2.png")));
        clock.advance(1s);
        player.answer();
        player.artworkAnswer(pngBytes(Qt::blue));
        QTRY_VERIFY(player.hasArtwork());
        // The first track's cover arrives last; the wait lets any processing of it run before the
        // check.
        firstAnswer(pngBytes(Qt::red));
        QTest::qWait(50);
        QCOMPARE(player.artworkImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // Bytes that are no picture show none; empty bytes clear the cover.
    void artworkBytes()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        // The source carries the bytes themselves, so no load is requested.
        player.status = playing(first, ArtworkSource(pngBytes(Qt::green)));
        player.answer();
        QTRY_VERIFY(player.hasArtwork());
        player.status = playing(second, ArtworkSource(QByteArray("<html>not a picture")));
        clock.advance(1s);
        player.answer();
        QTRY_VERIFY(!player.hasArtwork());
    }

    // The next mode shows at once, then what the player made of it.
    void toggleRepeatReadsBack()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.answer();
        QSignalSpy changes(&player, &MusicPlayer::repeatModeChanged);
        player.toggleRepeatMode();
        // The next mode shows before the command is answered.
        QCOMPARE(player.repeatMode(), PlayerRepeatMode::one);
        QCOMPARE(player.answer(), QStringLiteral("repeat kRp1"));
        QCOMPARE(player.answer(), QStringLiteral("status"));
        QCOMPARE(player.repeatMode(), PlayerRepeatMode::all);
        // Two changes: none to one at once, then one to all from the reading after the command.
        QCOMPARE(changes.count(), 2);
    }

    void toggleShuffleFlipsAtOnce()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        player.addView();
        player.answer();
        player.toggleShuffleMode();
        QVERIFY(player.shuffleMode());
        QCOMPARE(player.answer(), QStringLiteral("shuffle on"));
        // The player kept it off.
        QCOMPARE(player.answer(), QStringLiteral("status"));
        // The reading after the command reports shuffle still off, and that is what is shown.
        QVERIFY(!player.shuffleMode());
    }

    // A change the player announces is read at once, not at the next poll; not while unseen.
    void announcedChangesAreReadSoon()
    {
        ManualClock clock;
        SharedClockScope scope(clock);
        ScriptedPlayer player;
        // With no view, an announcement issues no call.
        player.refreshSoon();
        QVERIFY(player.calls.isEmpty());
        player.addView();
        player.answer();
        player.refreshSoon();
        QCOMPARE(player.calls.size(), 2);
        // One reading at a time: a second announcement while one waits adds nothing.
        player.refreshSoon();
        QCOMPARE(player.calls.size(), 2);
        player.answer();
        clock.advance(2s);
        // Regular polling follows the announced reading, with a poll after two seconds.
        QCOMPARE(player.calls.size(), 3);
    }
};

TIRVELLE_TEST_MAIN(MusicPlayerTest)
#include "tst_MusicPlayer.moc"
