#include "Brannox/Media/Player/VideoSequence.h"

#include "Brannox/Media/LocalURLSource.h"

#include "tests/Brannox/Media/VideoClips.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Brannox;
using namespace Tirvelle::Test;

namespace {

// A widget, its player and the sequence over them, as one view holds them.
struct Playback
{
    explicit Playback(VideoSourcePointer source)
        : context(&widget)
    {
        widget.setVideoSource(std::move(source));
        sequence.setWidget(&widget);
        sequence.setContext(&context);
    }

    QMediaPlayer* player() const { return context.player(); }
    QUrl currentPicture() const { return sequence.livePhotoPicture(); }

    VideoWidget widget{true};
    VideoPlayerContext context;
    VideoSequence sequence;
};

// GStreamer opens files on threads of its own; on a loaded machine that takes seconds.
constexpr int playerTimeout = 20000;

QUrl livePicture(int number)
{
    return QUrl(QStringLiteral("file:///live/%1.jpg").arg(number));
}

} // namespace

class VideoSequenceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString clip(const QString& name) const { return m_dir.filePath(name + ".mp4"); }

    // Steps forward at the newest item and waits for the item fetched.
    static bool stepToNewItem(Playback& playback)
    {
        const int before = playback.sequence.historyCount();
        const QUrl shown = playback.currentPicture();
        playback.sequence.showNext();
        return QTest::qWaitFor([&] {
            return !playback.sequence.isReloading() && (playback.sequence.historyCount() > before ||
                                                        playback.currentPicture() != shown);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(makeClip(clip("first"), 1.5, true));
        QVERIFY(makeClip(clip("second"), 1.5, false));
        QVERIFY(makeClip(clip("long"), 8, true));
        QVERIFY(makeBrokenClip(clip("broken")));
    }

    // Newest first, at most fifty: the oldest fall off.
    void historyKeepsFifty()
    {
        Playback playback(std::make_shared<ListedVideoSource>(numberedLivePhotos(60)));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        QCOMPARE(playback.currentPicture(), livePicture(1));
        for (int number = 2; number <= 51; ++number) {
            QVERIFY(stepToNewItem(playback));
            QCOMPARE(playback.currentPicture(), livePicture(number));
            QCOMPARE(playback.sequence.historyIndex(), 0);
        }
        const QList<VideoItem>& history = playback.sequence.history();
        QCOMPARE(history.size(), VideoSequence::historyLimit);
        QCOMPARE(history.first().livePhoto()->photo, livePicture(51));
        QCOMPARE(history.last().livePhoto()->photo, livePicture(2));
    }

    // Back twice, forward twice, then a new item; back at the oldest replays it.
    void stepsThroughHistory()
    {
        Playback playback(std::make_shared<ListedVideoSource>(numberedLivePhotos(10)));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        QVERIFY(stepToNewItem(playback));
        QVERIFY(stepToNewItem(playback));
        QCOMPARE(playback.currentPicture(), livePicture(3));

        playback.sequence.showPrevious();
        playback.sequence.showPrevious();
        QCOMPARE(playback.sequence.historyIndex(), 2);
        QCOMPARE(playback.currentPicture(), livePicture(1));

        // The oldest again: no item for one turn, then the same one.
        QSignalSpy changes(&playback.sequence, &VideoSequence::currentItemChanged);
        playback.sequence.showPrevious();
        QCOMPARE(playback.sequence.historyIndex(), -1);
        QVERIFY(!playback.sequence.hasCurrentItem());
        QTRY_COMPARE(playback.sequence.historyIndex(), 2);
        QCOMPARE(playback.currentPicture(), livePicture(1));

        playback.sequence.showNext();
        playback.sequence.showNext();
        QCOMPARE(playback.sequence.historyIndex(), 0);
        QCOMPARE(playback.currentPicture(), livePicture(3));
        QVERIFY(stepToNewItem(playback));
        QCOMPARE(playback.currentPicture(), livePicture(4));
        QCOMPARE(playback.sequence.historyCount(), 4);
    }

    // A single-item source has one item in its history; stepping does nothing.
    void singleItemSource()
    {
        Playback playback(
            std::make_shared<ListedVideoSource>(numberedLivePhotos(1), /*multipleItems*/ false));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        const auto fetches =
            std::static_pointer_cast<const ListedVideoSource>(playback.widget.videoSource())
                ->fetchCount();
        playback.sequence.showNext();
        playback.sequence.showPrevious();
        QCOMPARE(playback.sequence.historyIndex(), 0);
        QCOMPARE(playback.sequence.historyCount(), 1);
        QCOMPARE(std::static_pointer_cast<const ListedVideoSource>(playback.widget.videoSource())
                     ->fetchCount(),
                 fetches);
    }

    // A new single-item source while an older item is on screen shows the new item: the index
    // returns to it.
    void singleItemSourceAfterSteppingBack()
    {
        Playback playback(std::make_shared<ListedVideoSource>(numberedLivePhotos(5)));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        QVERIFY(stepToNewItem(playback));
        QVERIFY(stepToNewItem(playback));
        playback.sequence.showPrevious();
        QCOMPARE(playback.sequence.historyIndex(), 1);

        const QList<VideoItem> single = {numberedLivePhotos(9).last()};
        playback.widget.setVideoSource(std::make_shared<ListedVideoSource>(single, false));
        QTRY_COMPARE(playback.sequence.historyCount(), 1);
        QTRY_VERIFY(!playback.sequence.isReloading());
        QVERIFY(playback.sequence.hasCurrentItem());
        QCOMPARE(playback.sequence.historyIndex(), 0);
        QCOMPARE(playback.currentPicture(), livePicture(9));
    }

    // A new source keeps the history of a multi-item source and puts its item in front.
    void sourceChangeKeepsHistory()
    {
        Playback playback(std::make_shared<ListedVideoSource>(numberedLivePhotos(3)));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        const QList<VideoItem> others = {numberedLivePhotos(20).last()};
        playback.widget.setVideoSource(std::make_shared<ListedVideoSource>(others));
        QTRY_COMPARE(playback.currentPicture(), livePicture(20));
        QCOMPARE(playback.sequence.historyCount(), 2);
        playback.sequence.showPrevious();
        QCOMPARE(playback.currentPicture(), livePicture(1));
    }

    // What follows an item's end: the next item with several and repeat off, else the same.
    void itemFinished_data()
    {
        QTest::addColumn<bool>("multipleItems");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("several") << true << false << true;
        QTest::newRow("several, repeat") << true << true << false;
        QTest::newRow("single") << false << false << false;
        QTest::newRow("single, repeat") << false << true << false;
    }

    void itemFinished()
    {
        QFETCH(bool, multipleItems);
        QFETCH(bool, repeat);
        QFETCH(bool, movesOn);
        Playback playback(
            std::make_shared<ListedVideoSource>(numberedLivePhotos(4), multipleItems));
        playback.widget.setRepeatMode(repeat);
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());

        QSignalSpy changes(&playback.sequence, &VideoSequence::currentItemChanged);
        // A late report for another live photo changes nothing.
        playback.sequence.handleLivePhotoFinished(livePicture(3));
        playback.sequence.handleLivePhotoFinished(QUrl());
        QVERIFY(changes.isEmpty());

        playback.sequence.handleLivePhotoFinished(livePicture(1));
        if (movesOn) {
            QTRY_COMPARE(playback.currentPicture(), livePicture(2));
        } else {
            QVERIFY(!playback.sequence.hasCurrentItem());
            QTRY_VERIFY(playback.sequence.hasCurrentItem());
            QCOMPARE(playback.currentPicture(), livePicture(1));
        }
        QCOMPARE(playback.sequence.historyIndex(), 0);
    }

    // Real clips: each end brings the next one, which plays from its start; with repeat the
    // same clip plays again.
    void clipsFollowEachOther_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QVariant>("limit");
        QTest::newRow("to the end") << false << QVariant();
        QTest::newRow("to the end, repeat") << true << QVariant();
        QTest::newRow("length limit") << false << QVariant(2.0);
        QTest::newRow("length limit, repeat") << true << QVariant(2.0);
    }

    void clipsFollowEachOther()
    {
        QFETCH(bool, repeat);
        QFETCH(QVariant, limit);
        const bool limited = limit.isValid();
        const QString firstClip = limited ? clip("long") : clip("first");
        Playback playback(std::make_shared<ListedVideoSource>(
            QList<VideoItem>{clipItem(firstClip), clipItem(clip("second"))}));
        playback.widget.setRepeatMode(repeat);
        playback.widget.setMaxVideoLengthValue(limit);
        QSignalSpy finished(&playback.context, &VideoPlayerContext::videoFinished);
        playback.sequence.start();
        QTRY_COMPARE_WITH_TIMEOUT(playback.player()->source(), QUrl::fromLocalFile(firstClip),
                                  playerTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(playback.player()->playbackState(), QMediaPlayer::PlayingState,
                                  playerTimeout);

        QSignalSpy opened(playback.player(), &QMediaPlayer::sourceChanged);
        QVERIFY(finished.wait(playerTimeout));
        const QUrl expected = QUrl::fromLocalFile(repeat ? firstClip : clip("second"));
        const auto playsFromStart = [&] {
            QTRY_COMPARE_WITH_TIMEOUT(playback.sequence.currentPlayerUrl(), expected,
                                      playerTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(playback.player()->source(), expected, playerTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(playback.player()->playbackState(),
                                      QMediaPlayer::PlayingState, playerTimeout);
            QTRY_VERIFY_WITH_TIMEOUT(playback.context.lastUpdatedTime() > 0.05, playerTimeout);
            QVERIFY(playback.context.lastUpdatedTime() < 1.0);
        };
        playsFromStart();
        QCOMPARE(playback.sequence.historyCount(), repeat ? 1 : 2);
        if (!repeat)
            return;
        // The clip replays in the media already open (a new pipeline each time round costs
        // memory that stays), and each time round ends and replays again.
        QCOMPARE(opened.count(), 0);
        QVERIFY(finished.wait(playerTimeout));
        playsFromStart();
        QCOMPARE(opened.count(), 0);
    }

    // Paused, a step attaches the next item and keeps it paused.
    void pausedStaysPaused()
    {
        Playback playback(std::make_shared<ListedVideoSource>(
            QList<VideoItem>{clipItem(clip("first")), clipItem(clip("second"))}));
        playback.sequence.start();
        QTRY_COMPARE_WITH_TIMEOUT(playback.player()->playbackState(), QMediaPlayer::PlayingState,
                                  playerTimeout);
        playback.sequence.togglePlayback();
        QCOMPARE(playback.player()->playbackState(), QMediaPlayer::PausedState);
        QVERIFY(stepToNewItem(playback));
        QTRY_COMPARE_WITH_TIMEOUT(playback.player()->source(), QUrl::fromLocalFile(clip("second")),
                                  playerTimeout);
        QCOMPARE(playback.player()->playbackState(), QMediaPlayer::PausedState);
        playback.sequence.togglePlayback();
        QCOMPARE(playback.player()->playbackState(), QMediaPlayer::PlayingState);
    }

    // A player that stopped on its own plays again at the next check; one the user paused, one
    // whose item is over and one that cannot play stay as they are.
    void sleepCheck_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("userPaused");
        QTest::addColumn<bool>("resumes");
        QTest::newRow("stopped on its own") << "long" << false << true;
        QTest::newRow("paused by the user") << "long" << true << false;
        QTest::newRow("cannot play") << "broken" << false << false;
    }

    void sleepCheck()
    {
        QFETCH(QString, clip);
        QFETCH(bool, userPaused);
        QFETCH(bool, resumes);
        Playback playback(
            std::make_shared<ListedVideoSource>(QList<VideoItem>{clipItem(this->clip(clip))}));
        playback.sequence.start();
        QTRY_COMPARE_WITH_TIMEOUT(playback.player()->source(),
                                  QUrl::fromLocalFile(this->clip(clip)), playerTimeout);
        if (clip != QStringLiteral("broken"))
            QTRY_VERIFY_WITH_TIMEOUT(playback.context.lastUpdatedTime() > 0.2, playerTimeout);
        else
            QTRY_VERIFY_WITH_TIMEOUT(playback.player()->mediaStatus() ==
                                             QMediaPlayer::InvalidMedia ||
                                         playback.player()->error() != QMediaPlayer::NoError,
                                     playerTimeout);

        if (userPaused)
            playback.sequence.togglePlayback();
        else
            playback.player()->pause();
        QSignalSpy states(playback.player(), &QMediaPlayer::playbackStateChanged);
        const bool changed = states.wait(
            std::chrono::duration_cast<std::chrono::milliseconds>(VideoSequence::sleepCheckInterval)
                .count() +
            1000);
        if (resumes) {
            QVERIFY(changed);
            QCOMPARE(playback.player()->playbackState(), QMediaPlayer::PlayingState);
        } else {
            QVERIFY(playback.player()->playbackState() != QMediaPlayer::PlayingState);
        }
    }

    // A file that cannot play is the current item, shown as fetched: no endless progress.
    void brokenClipIsShown()
    {
        Playback playback(
            std::make_shared<ListedVideoSource>(QList<VideoItem>{clipItem(clip("broken"))}));
        playback.sequence.start();
        QTRY_VERIFY_WITH_TIMEOUT(playback.sequence.hasCurrentItem(), playerTimeout);
        QVERIFY(!playback.sequence.isReloading());
        QCOMPARE(playback.sequence.currentItemKind(), QStringLiteral("file"));
    }

    // A source with nothing to play says so (no endless progress); a new source with clips
    // then plays at once.
    void nothingToPlayThenASourceWithClips()
    {
        Playback playback(std::make_shared<ListedVideoSource>(QList<VideoItem>{}));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasNoVideos());
        QVERIFY(!playback.sequence.hasCurrentItem());
        QVERIFY(!playback.sequence.isReloading());

        playback.widget.setVideoSource(std::make_shared<ListedVideoSource>(
            QList<VideoItem>{clipItem(clip("long")), clipItem(clip("first"))}));
        QTRY_VERIFY_WITH_TIMEOUT(playback.sequence.hasCurrentItem(), playerTimeout);
        QVERIFY(!playback.sequence.hasNoVideos());
        QCOMPARE(playback.sequence.currentPlayerUrl().fileName(), QStringLiteral("long.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(playback.context.lastUpdatedTime() > 0.3, playerTimeout);
    }

    // A file of a folder that cannot play is passed over at once, and counted as skipped; the
    // next one plays.
    void brokenClipOfSeveralIsSkipped()
    {
        Playback playback(std::make_shared<ListedVideoSource>(
            QList<VideoItem>{clipItem(clip("broken")), clipItem(clip("long"))}));
        QSignalSpy skipped(&playback.sequence, &VideoSequence::skipped);
        playback.sequence.start();
        QTRY_VERIFY_WITH_TIMEOUT(playback.sequence.hasCurrentItem(), playerTimeout);
        QCOMPARE(playback.sequence.currentPlayerUrl().fileName(), QStringLiteral("long.mp4"));
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(playback.sequence.lastSkippedName(), QStringLiteral("broken.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(playback.context.lastUpdatedTime() > 0.3, playerTimeout);
    }

    // A folder of files that cannot play: once round them all, one is shown, told that it
    // cannot play, and fetching stops.
    void onlyBrokenClipsStop()
    {
        QVERIFY(QFile::copy(clip("broken"), clip("broken-too")));
        auto source = std::make_shared<ListedVideoSource>(
            QList<VideoItem>{clipItem(clip("broken")), clipItem(clip("broken-too"))});
        Playback playback(source);
        playback.sequence.start();
        QTRY_VERIFY_WITH_TIMEOUT(playback.sequence.isCurrentUnplayable(), 2 * playerTimeout);
        QCOMPARE(playback.sequence.currentPlayerUrl().fileName(), QStringLiteral("broken.mp4"));
        QCOMPARE(playback.sequence.skippedCount(), 2);
        const qsizetype fetched = source->fetchCount();
        QVERIFY2(fetched <= 5, qPrintable(QString::number(fetched)));
        QVERIFY(!QTest::qWaitFor([&] { return source->fetchCount() > fetched; }, 1500));
    }

    // Random picks from a real folder of one clip and two files that are no video, in two
    // widgets at once: the clip comes again and again, and no view gives up on it.
    void randomFolderWithBrokenFilesKeepsPlaying()
    {
        QTemporaryDir folder;
        QVERIFY(makeClip(folder.filePath("clip.mp4"), 0.6, false));
        QVERIFY(makeBrokenClip(folder.filePath("junk-a.mp4")));
        QVERIFY(makeBrokenClip(folder.filePath("junk-b.mp4")));
        std::vector<std::unique_ptr<Playback>> views;
        for (int i = 0; i < 2; ++i) {
            views.push_back(std::make_unique<Playback>(
                std::make_shared<LocalURLSource>(FilesSource::fromPath(folder.path()))));
            views.back()->widget.setShuffleMode(true);
        }
        const QUrl clipUrl = QUrl::fromLocalFile(folder.filePath("clip.mp4"));
        const auto plays = [&](const Playback& playback) {
            return std::count_if(
                playback.sequence.history().begin(), playback.sequence.history().end(),
                [&](const VideoItem& item) { return item.playerUrl() == clipUrl; });
        };
        const auto stuck = [&] {
            return std::any_of(views.begin(), views.end(), [](const auto& playback) {
                return playback->sequence.isCurrentUnplayable();
            });
        };
        for (auto& playback : views)
            playback->sequence.start();
        QTRY_VERIFY_WITH_TIMEOUT(
            stuck() || std::all_of(views.begin(), views.end(),
                                   [&](const auto& playback) { return plays(*playback) >= 6; }),
            6 * playerTimeout);
        QVERIFY2(!stuck(), "a view gave up on the folder");
        for (auto& playback : views)
            QVERIFY(playback->sequence.skippedCount() > 0);
    }

    // A new source of several items while an older item is on screen: its item is shown.
    void sourceOfSeveralAfterSteppingBack()
    {
        Playback playback(std::make_shared<ListedVideoSource>(numberedLivePhotos(5)));
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        QVERIFY(stepToNewItem(playback));
        QVERIFY(stepToNewItem(playback));
        playback.sequence.showPrevious();
        QCOMPARE(playback.sequence.historyIndex(), 1);

        QList<VideoItem> others = numberedLivePhotos(12).mid(9);
        playback.widget.setVideoSource(std::make_shared<ListedVideoSource>(others));
        QTRY_COMPARE(playback.currentPicture(), livePicture(10));
        QCOMPARE(playback.sequence.historyIndex(), 0);
        // The old items stay behind it.
        playback.sequence.showPrevious();
        QVERIFY(playback.currentPicture() != livePicture(10));
    }

    // A source change while a reload waits: the waiting one ends with the old source's item,
    // and the next fetch asks the new source.
    void sourceChangeWhileReloading()
    {
        auto old = std::make_shared<ListedVideoSource>(numberedLivePhotos(3), true, true);
        Playback playback(old);
        playback.sequence.start();
        QCOMPARE(old->pendingCount(), 1);
        auto fresh =
            std::make_shared<ListedVideoSource>(QList<VideoItem>{numberedLivePhotos(7).last()});
        playback.widget.setVideoSource(fresh);
        QCoreApplication::processEvents();
        QCOMPARE(fresh->fetchCount(), 0);
        old->answerNext();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        QCOMPARE(playback.currentPicture(), livePicture(1));
        QTRY_COMPARE(fresh->fetchCount(), 1);
    }

    // Switching layout matching on drops the item fetched ahead; off keeps it.
    void pickLayoutDropsPrefetch_data()
    {
        QTest::addColumn<bool>("pickLayout");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void pickLayoutDropsPrefetch()
    {
        QFETCH(bool, pickLayout);
        Playback playback(std::make_shared<ListedVideoSource>(numberedLivePhotos(5)));
        playback.widget.setPickLayout(!pickLayout);
        playback.sequence.start();
        QTRY_VERIFY(playback.sequence.hasCurrentItem());
        QTRY_VERIFY(playback.sequence.hasPreloadingTask());
        playback.widget.setPickLayout(pickLayout);
        QCOMPARE(playback.sequence.hasPreloadingTask(), !pickLayout);
    }
};

TIRVELLE_TEST_MAIN(VideoSequenceTest)
#include "tst_VideoSequence.moc"
