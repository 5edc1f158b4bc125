/*
 * Tests the video player context and the frame scaler. The context tests create real clips in a
 * temporary folder once, play them through the context's QMediaPlayer, and watch videoFinished,
 * the playback state, the media status and the published time to check that each item finishes
 * exactly once, either at its end or just short of a length limit. The scaler tests build
 * synthetic planar YUV frames with yuvFrame and check the output three ways: against Qt's own
 * conversion and scaling, against the standard colour values, and for cropping and reuse of output
 * buffers. channelDistance is the common measure of how far two pixels differ.
 */
#include "Brannox/Media/Player/VideoFrameScaler.h"
#include "Brannox/Media/Player/VideoPlayerContext.h"

#include "tests/Brannox/Media/VideoClips.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

using namespace Brannox;
using namespace Tirvelle::Test;

namespace {

using Yuv = std::function<std::array<int, 3>(int x, int y)>;

// A planar frame of `format` whose pixel (x, y) has the YUV values `yuv` gives (chroma taken
// at the top left pixel of each 2 x 2 block).
QVideoFrame yuvFrame(QVideoFrameFormat::PixelFormat format, QSize size, const Yuv& yuv,
                     QVideoFrameFormat::ColorSpace space = QVideoFrameFormat::ColorSpace_BT601,
                     QVideoFrameFormat::ColorRange range = QVideoFrameFormat::ColorRange_Video)
{
    // The colour space and range go into the frame format, so both Qt's converter and the scaler
    // read the matrix and range from the frame itself.
    QVideoFrameFormat frameFormat(size, format);
    frameFormat.setColorSpace(space);
    frameFormat.setColorRange(range);
    QVideoFrame frame(frameFormat);
    // If mapping fails, a null frame comes back; frameScalerMatchesQt checks isValid before using
    // it.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const auto [luma, u, v] = yuv(x, y);
            // Rows are addressed through bytesPerLine, not the width, because planes may be padded
            // past their visible width.
            frame.bits(0)[y * frame.bytesPerLine(0) + x] = uchar(luma);
            // Chroma is written only at even x and even y, so one sample stands for each 2 x 2
            // block. For example, (4, 2) writes chroma cell (2, 1), while (5, 3) writes luma only.
            if (x % 2 || y % 2)
                continue;
            const int cx = x / 2, cy = y / 2;
            switch (format) {
            case QVideoFrameFormat::Format_YUV420P:
            case QVideoFrameFormat::Format_YV12: {
                // I420 keeps U in plane 1 and V in plane 2; YV12 swaps the two planes.
                const bool uFirst = format == QVideoFrameFormat::Format_YUV420P;
                frame.bits(uFirst ? 1 : 2)[cy * frame.bytesPerLine(uFirst ? 1 : 2) + cx] = uchar(u);
                frame.bits(uFirst ? 2 : 1)[cy * frame.bytesPerLine(uFirst ? 2 : 1) + cx] = uchar(v);
                break;
            }
            default: {
                // This branch is for the semi-planar layouts: plane 1 interleaves each chroma pair
                // at byte 2 * cx. NV12 puts U first, and anything else here gets V first.
                const bool uFirst = format == QVideoFrameFormat::Format_NV12;
                uchar* pair = frame.bits(1) + cy * frame.bytesPerLine(1) + 2 * cx;
                pair[0] = uchar(uFirst ? u : v);
                pair[1] = uchar(uFirst ? v : u);
            }
            }
        }
    }
    // The frame is unmapped before it is returned, so the scaler and toImage can map it for
    // reading.
    frame.unmap();
    return frame;
}

// Alpha is ignored and the largest single channel gap wins, e.g. (10, 20, 30) against (12, 15, 30)
// gives 5.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

class VideoPlayerContextTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Paths point into m_dir and exist only after initTestCase has written the clips.
    QString clip(const QString& name) const { return m_dir.filePath(name + ".mp4"); }

private Q_SLOTS:
    // The four clips are made once for every test. The row names in finishesOnce_data mark "short"
    // as having sound and "silent" as having none; "long" runs 6 s, and "broken" is used where a
    // file must fail to play.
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
        // An invalid QVariant in this column means no length limit; setMaxVideoLengthValue
        // receives it unchanged.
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
        // The spy is attached before the source is set, so an early emission cannot be missed.
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(this->clip(clip)));
        context.player()->play();

        QVERIFY(finished.wait(15000));
        // Stopped by the limit, the last time must fall inside (limit - limitWindow, limit), e.g.
        // above 3.0 - limitWindow and below 3.0. The player must be paused, not at the end of the
        // media.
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
        // The published position and the last tick seen must agree once the item has finished.
        QCOMPARE(context.time()->current(), context.lastUpdatedTime());
        QVERIFY(context.isFinished());
        // A further 1.5 s without a signal shows that nothing follows the first finish.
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
        // Playback must be past 1 s before the limit is set. The limit is then half a second past
        // the current tick, so a finish within 2 s shows the new limit is read while playing.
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
        // The seek is made early in the clip and lands at 4.5, past both the 3.0 limit and its
        // window. No tick falls inside the window, yet the item must still finish once.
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
            // The count is taken per item, so each clip must add exactly one signal of its own.
            const auto before = finished.count();
            context.player()->setSource(QUrl::fromLocalFile(clip(name)));
            // Setting a new source clears the finished state before any playback.
            QVERIFY(!context.isFinished());
            context.player()->play();
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), before + 1, 15000);
        }
        // After both items have ended, a further second passes with no extra signal.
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
        // The seeks below must run with the player already paused, so the test waits for the
        // paused state first.
        context.player()->pause();
        QTRY_COMPARE(context.player()->playbackState(), QMediaPlayer::PausedState);

        // Into the limit's window: a paused player does not stop there.
        context.seek(2.5);
        // A tolerance of 0.15 s allows for the player landing near, not exactly on, the requested
        // position.
        QTRY_VERIFY(std::abs(context.time()->current() - 2.5) < 0.15);
        QCOMPARE(context.lastUpdatedTime(), context.time()->current());
        context.seek(1.0);
        QTRY_VERIFY(std::abs(context.time()->current() - 1.0) < 0.15);

        // While paused, no currentChanged may arrive within 600 ms.
        QSignalSpy ticks(context.time(), &VideoPlayerTime::currentChanged);
        QVERIFY(!ticks.wait(600));
        QVERIFY(finished.isEmpty());
    }

    // The frame scaler against Qt's own conversion followed by a smooth scaling, on smooth
    // pictures (where the two ways of sampling agree), shrinking and enlarging, each planar
    // layout.
    void frameScalerMatchesQt_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QSize>("size");
        // Each layout is run at three size pairs: an odd-sized downscale, an eightfold shrink and
        // an enlargement.
        const QList<std::pair<const char*, QVideoFrameFormat::PixelFormat>> formats{
            {"I420", QVideoFrameFormat::Format_YUV420P},
            {"YV12", QVideoFrameFormat::Format_YV12},
            {"NV12", QVideoFrameFormat::Format_NV12},
            {"NV21", QVideoFrameFormat::Format_NV21},
        };
        for (const auto& [name, format] : formats) {
            QTest::addRow("%s, the sample clip into a small widget", name)
                << format << QSize(320, 320) << QSize(155, 175);
            QTest::addRow("%s, a large clip shrunk eightfold", name)
                << format << QSize(1280, 720) << QSize(160, 90);
            QTest::addRow("%s, enlarged", name) << format << QSize(64, 48) << QSize(150, 110);
        }
    }

    void frameScalerMatchesQt()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QSize, frameSize);
        QFETCH(QSize, size);
        const int w = frameSize.width(), h = frameSize.height();
        // The gradients stay inside the video ranges. Luma runs from 40 to about 200, U from 80 to
        // 176 and V from 170 down to 90, with integer division stepping them.
        const QVideoFrame frame = yuvFrame(format, frameSize, [w, h](int x, int y) {
            return std::array<int, 3>{40 + 160 * (x + y) / (w + h), 80 + 96 * x / w,
                                      170 - 80 * y / h};
        });
        QVERIFY(frame.isValid());
        // The reference is Qt's own conversion to RGB32, followed by a smooth scale that ignores
        // the aspect ratio.
        const QImage expected = frame.toImage()
                                    .convertToFormat(QImage::Format_RGB32)
                                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        VideoFrameScaler scaler;
        // An empty rectangle asks for the whole frame.
        const QImage image = scaler.convert(frame, QRectF(), size);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        qint64 total = 0;
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int distance = channelDistance(image.pixel(x, y), expected.pixel(x, y));
                total += distance;
                worst = std::max(worst, distance);
            }
        }
        // A mean gap below 2.5 over all pixels and no pixel more than 12 away let the two sampling
        // methods differ slightly.
        const double mean = double(total) / (size.width() * size.height());
        QVERIFY2(mean < 2.5 && worst <= 12,
                 qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));
    }

    // Flat colours in each colour space and range against the values the standards give for
    // them (the 75 % bars of BT.601 and BT.709, and JPEG's full-range primaries).
    void frameScalerColours_data()
    {
        QTest::addColumn<QVideoFrameFormat::ColorSpace>("space");
        QTest::addColumn<QVideoFrameFormat::ColorRange>("range");
        QTest::addColumn<QList<int>>("yuv");
        QTest::addColumn<QColor>("colour");
        const auto bt601 = QVideoFrameFormat::ColorSpace_BT601;
        const auto bt709 = QVideoFrameFormat::ColorSpace_BT709;
        const auto video = QVideoFrameFormat::ColorRange_Video;
        const auto full = QVideoFrameFormat::ColorRange_Full;
        // Video-range white is Y 235 and black is Y 16, both with neutral chroma 128, mapping to
        // 255 and 0.
        QTest::newRow("BT.601 white")
            << bt601 << video << QList{235, 128, 128} << QColor(255, 255, 255);
        QTest::newRow("BT.601 black") << bt601 << video << QList{16, 128, 128} << QColor(0, 0, 0);
        QTest::newRow("BT.601 75% red")
            << bt601 << video << QList{65, 100, 212} << QColor(191, 0, 0);
        QTest::newRow("BT.601 75% green")
            << bt601 << video << QList{112, 72, 58} << QColor(0, 191, 0);
        QTest::newRow("BT.601 75% blue")
            << bt601 << video << QList{35, 212, 114} << QColor(0, 0, 191);
        QTest::newRow("BT.709 75% red")
            << bt709 << video << QList{51, 109, 212} << QColor(191, 0, 0);
        QTest::newRow("BT.709 75% green")
            << bt709 << video << QList{133, 63, 52} << QColor(0, 191, 0);
        QTest::newRow("BT.709 75% blue")
            << bt709 << video << QList{28, 212, 120} << QColor(0, 0, 191);
        // An undefined space is expected to decode like BT.709: the BT.709 red values must still
        // give 191, 0, 0.
        QTest::newRow("unnamed space as BT.709") << QVideoFrameFormat::ColorSpace_Undefined << video
                                                 << QList{51, 109, 212} << QColor(191, 0, 0);
        QTest::newRow("full-range red") << bt601 << full << QList{76, 85, 255} << QColor(255, 0, 0);
        QTest::newRow("full-range blue")
            << bt601 << full << QList{29, 255, 107} << QColor(0, 0, 255);
    }

    void frameScalerColours()
    {
        QFETCH(QVideoFrameFormat::ColorSpace, space);
        QFETCH(QVideoFrameFormat::ColorRange, range);
        QFETCH(QList<int>, yuv);
        QFETCH(QColor, colour);
        // A flat 16 x 16 frame is shrunk to 5 x 3, and every output pixel must lie within 3 of the
        // expected colour.
        const QVideoFrame frame = yuvFrame(
            QVideoFrameFormat::Format_YUV420P, QSize(16, 16),
            [&yuv](int, int) {
                return std::array<int, 3>{yuv[0], yuv[1], yuv[2]};
            },
            space, range);
        VideoFrameScaler scaler;
        const QImage image = scaler.convert(frame, QRectF(), QSize(5, 3));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(channelDistance(image.pixel(x, y), colour.rgb()) <= 3,
                         qPrintable(QColor(image.pixel(x, y)).name()));
        }
    }

    // Only the part asked for is shown (a filled view crops the clip), and two pictures taken
    // in turn are written into the same two buffers: nothing is allocated per frame once the
    // view drops the picture before last.
    void frameScalerCropsAndReuses()
    {
        // The left half is video-range black and the right half is white, so a crop shows which
        // half was used.
        const QVideoFrame frame =
            yuvFrame(QVideoFrameFormat::Format_NV12, QSize(64, 32), [](int x, int) {
                return x < 32 ? std::array<int, 3>{16, 128, 128}
                              : std::array<int, 3>{235, 128, 128};
            });
        VideoFrameScaler scaler;
        // The source rectangle starting at x 32 covers only the white half.
        QImage first = scaler.convert(frame, QRectF(32, 0, 32, 32), QSize(20, 20));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x)
                QVERIFY(channelDistance(first.pixel(x, y), qRgb(255, 255, 255)) <= 2);
        }
        // The first buffer's address is kept to test reuse later.
        const uchar* firstBits = first.constBits();
        const QImage second = scaler.convert(frame, QRectF(0, 0, 32, 32), QSize(20, 20));
        // While first still holds its image, the scaler must write the second into another buffer.
        QVERIFY(second.constBits() != firstBits);
        QVERIFY(channelDistance(second.pixel(10, 10), qRgb(0, 0, 0)) <= 2);
        // Releasing first frees its buffer, so the third conversion must land back in it.
        first = QImage();
        const QImage third = scaler.convert(frame, QRectF(), QSize(20, 20));
        QCOMPARE(third.constBits(), firstBits);
    }

    // A file that is no video never plays and never finishes.
    void brokenClip()
    {
        VideoWidget widget(true);
        VideoPlayerContext context(&widget);
        QSignalSpy finished(&context, &VideoPlayerContext::videoFinished);
        context.player()->setSource(QUrl::fromLocalFile(clip("broken")));
        context.player()->play();
        // Failure may show as InvalidMedia or as a player error, so either ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(context.player()->mediaStatus() == QMediaPlayer::InvalidMedia ||
                                     context.player()->error() != QMediaPlayer::NoError,
                                 10000);
        // A whole second without a signal shows the broken file never finishes.
        QVERIFY(!finished.wait(1000));
    }
};

// The test entry point runs the slots of VideoPlayerContextTest.
TIRVELLE_TEST_MAIN(VideoPlayerContextTest)
#include "tst_VideoPlayerContext.moc"
