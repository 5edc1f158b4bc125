#include "Brannox/Media/Player/VideoPlayerContext.h"

#include "tests/Brannox/Media/VideoClips.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Brannox;
using namespace Tirvelle::Test;

class VideoPlayerContextTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString clip(const QString& name) const { return m_dir.filePath(name + ".mp4"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(makeClip(clip("short"), 2, true));
        QVERIFY(makeClip(clip("silent"), 2, false));
        QVERIFY(makeClip(clip("long"), 6, true));
        QVERIFY(makeBrokenClip(clip("broken")));
    }

    // One finish signal per item: at its end, or at the first tick within a second of the
    // length limit (then paused short of the end). Nothing follows it.
    void finishesOnce_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<bool>("stopsAtLimit");
        QTest::newRow("end, with sound") << "short" << QVariant() << false;
        QTest::newRow("end, silent") << "silent" << QVariant() << false;
        QTest::newRow("limit beyond the clip") << "short" << QVariant(10.0) << false;
        QTest::newRow("limit inside the clip") << "long" << QVariant(3.0) << true;
        // Shorter than the limit by less than the window: the limit still comes first.
        QTest::newRow("limit just past the end") << "long" << QVariant(6.5) << true;
    }

    void finishesOnce()
    {
        QFETCH(QString, clip);
        QFETCH(QVariant, limit);
        QFETCH(bool, stopsAtLimit);
        VideoWidget widget(true);
        widget.setMaxVideoLengthValue(limit);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(this->clip(clip)));
        context.player()->play();

        QVERIFY(finished.wait(15000));
        if (stopsAtLimit) {
            const double limitSeconds = limit.toDouble();
            QCOMPARE(context.player()->playbackState(), QMediaPlayer::PausedState);
            QVERIFY2(context.lastUpdatedTime() > limitSeconds - VideoPlayerContext::limitWindow,
                     qPrintable(QString::number(context.lastUpdatedTime())));
            QVERIFY(context.lastUpdatedTime() < limitSeconds);
            QVERIFY(context.player()->mediaStatus() != QMediaPlayer::EndOfMedia);
        } else {
            QCOMPARE(context.player()->mediaStatus(), QMediaPlayer::EndOfMedia);
        }
        QCOMPARE(context.time()->current(), context.lastUpdatedTime());
        QVERIFY(context.isFinished());
        QVERIFY(!finished.wait(1500));
        QCOMPARE(finished.count(), 1);
    }

    // The limit is read at every tick: set while playing, it stops the item at once.
    void limitSetWhilePlaying()
    {
        VideoWidget widget(true);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(clip("long")));
        context.player()->play();
        QTRY_VERIFY_WITH_TIMEOUT(context.lastUpdatedTime() > 1.0, 10000);
        QVERIFY(finished.isEmpty());
        widget.setMaxVideoLength(context.lastUpdatedTime() + 0.5);
        QVERIFY(finished.wait(2000));
        QCOMPARE(context.player()->playbackState(), QMediaPlayer::PausedState);
    }

    // A seek that jumps over the window around the limit stops the item all the same.
    void seekPastTheLimit()
    {
        VideoWidget widget(true);
        widget.setMaxVideoLength(3.0);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(clip("long")));
        context.player()->play();
        QTRY_VERIFY_WITH_TIMEOUT(context.lastUpdatedTime() > 0.3, 10000);
        QVERIFY(context.lastUpdatedTime() < 1.5);
        context.seek(4.5);
        // Well before the clip's own end, 1.5 s later.
        QVERIFY(finished.wait(1000));
        QCOMPARE(context.player()->playbackState(), QMediaPlayer::PausedState);
        QVERIFY(context.player()->mediaStatus() != QMediaPlayer::EndOfMedia);
        QCOMPARE(finished.count(), 1);
    }

    // Every new item has its own end: the next item signals again.
    void nextItemFinishesAgain()
    {
        VideoWidget widget(true);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        for (const QString& name : {QStringLiteral("short"), QStringLiteral("silent")}) {
            const auto before = finished.count();
            context.player()->setSource(QUrl::fromLocalFile(clip(name)));
            QVERIFY(!context.isFinished());
            context.player()->play();
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), before + 1, 15000);
        }
        QVERIFY(!finished.wait(1000));
        QCOMPARE(finished.count(), 2);
    }

    // A seek while paused moves the published position and never finishes the item; a paused
    // player publishes nothing else.
    void seekWhilePaused()
    {
        VideoWidget widget(true);
        widget.setMaxVideoLength(3.0);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(clip("long")));
        context.player()->play();
        QTRY_VERIFY_WITH_TIMEOUT(context.lastUpdatedTime() > 0.3, 10000);
        context.player()->pause();
        QTRY_COMPARE(context.player()->playbackState(), QMediaPlayer::PausedState);

        // Into the limit's window: a paused player does not stop there.
        context.seek(2.5);
        QTRY_VERIFY(std::abs(context.time()->current() - 2.5) < 0.15);
        QCOMPARE(context.lastUpdatedTime(), context.time()->current());
        context.seek(1.0);
        QTRY_VERIFY(std::abs(context.time()->current() - 1.0) < 0.15);

        QSignalSpy ticks(context.time(), &VideoPlayerTime::currentChanged);
        QVERIFY(!ticks.wait(600));
        QVERIFY(finished.isEmpty());
    }

    // A file that is no video never plays and never finishes.
    void brokenClip()
    {
        VideoWidget widget(true);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(clip("broken")));
        context.player()->play();
        QTRY_VERIFY_WITH_TIMEOUT(context.player()->mediaStatus() == QMediaPlayer::InvalidMedia ||
                                     context.player()->error() != QMediaPlayer::NoError,
                                 10000);
        QVERIFY(!finished.wait(1000));
    }
};

TIRVELLE_TEST_MAIN(VideoPlayerContextTest)
#include "tst_VideoPlayerContext.moc"
