/*
 * Helpers for video tests. makeClip and makeBrokenClip write a real clip and an unreadable one,
 * and ListedVideoSource is a VideoSource that serves a fixed list of items. ListedVideoSource
 * keeps its cursor, request log and unanswered promises in a shared State, so the const fetchVideo
 * can change them and copies of the source share one history. In held mode, fetches stay
 * unfinished until answerNext is called, oldest first, which lets tests control when results
 * arrive.
 */
#pragma once

#include "Brannox/Media/VideoSource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <memory>

namespace Tirvelle::Test {

/// Makes a test clip with ffmpeg: `seconds` of its test picture (64x48, 10 frames a second),
/// with a tone when `withSound`. False when ffmpeg fails.
inline bool makeClip(const QString& path, double seconds, bool withSound)
{
    // QString::number gives the shortest text form, so 1.5 appears as 1.5 in both filter strings.
    // That keeps the picture and the tone the same length for -shortest.
    const QString duration = QString::number(seconds);
    QStringList arguments = {
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-y"),
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("testsrc=duration=%1:size=64x48:rate=10").arg(duration)};
    // A second lavfi input adds a 440 Hz sine tone, encoded as AAC.
    if (withSound)
        arguments +=
            {QStringLiteral("-f"),   QStringLiteral("lavfi"),
             QStringLiteral("-i"),   QStringLiteral("sine=frequency=440:duration=%1").arg(duration),
             QStringLiteral("-c:a"), QStringLiteral("aac")};
    arguments +=
        {QStringLiteral("-c:v"),    QStringLiteral("libx264"),   QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv420p"), QStringLiteral("-shortest"), path};
    QProcess ffmpeg;
    // ffmpeg's error output goes to the test's stderr, and -v error limits it to real errors.
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // Waits at most 60 seconds. A crash, a non-zero exit code or a missing output file all count
    // as failure.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0 && QFile::exists(path);
}

/// A file named like a clip that holds no video.
inline bool makeBrokenClip(const QString& path)
{
    QFile broken(path);
    // 18 characters repeated 40 times give 720 bytes of text.
    const QByteArray text = QByteArray("This is no video. ").repeated(40);
    return broken.open(QIODevice::WriteOnly) && broken.write(text) == text.size();
}

/// A video source that hands out the given items in turn, round, past those avoided. With `held`,
/// each fetch waits until the test answers it (`answerNext`).
class ListedVideoSource : public Brannox::VideoSource
{
public:
    explicit ListedVideoSource(QList<Brannox::VideoItem> items, bool multipleItems = true,
                               bool held = false)
        : m_items(std::move(items))
        , m_multipleItems(multipleItems)
        , m_held(held)
    {}

    Brannox::Components subcomponents() const override { return {}; }
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return m_multipleItems; }
    std::optional<Brannox::MediaSourceKind> kind() const override
    {
        return Brannox::MediaSourceKind::file;
    }

    QFuture<std::optional<Brannox::VideoItem>> fetchVideo(bool random, bool includingLivePhoto,
                                                          Brannox::MediaOrientation orientation,
                                                          const QSet<QUrl>& avoiding) const override
    {
        // Every call is logged, including one that finds nothing; random and orientation are only
        // recorded.
        m_state->requests.append({random, includingLivePhoto, orientation});
        std::optional<Brannox::VideoItem> item;
        // Tries at most one full turn from the shared cursor, skipping items whose playerUrl is in
        // avoiding, and advances the cursor on each try. With three items, the cursor at 2 and
        // item 2 avoided, it tries 2 then 0 and leaves the cursor at 1. An empty list, or every
        // item avoided, gives no item.
        for (qsizetype tried = 0; !item && tried < m_items.size(); ++tried) {
            const Brannox::VideoItem& next = m_items.at(m_state->next++ % m_items.size());
            if (!avoiding.contains(next.playerUrl()))
                item = next;
        }
        auto promise = std::make_shared<QPromise<std::optional<Brannox::VideoItem>>>();
        promise->start();
        // A held fetch keeps its promise alive in pending; answerNext later delivers the item
        // chosen now.
        if (m_held) {
            m_state->pending.append({promise, item});
        } else {
            promise->addResult(item);
            promise->finish();
        }
        return promise->future();
    }

    struct Request
    {
        bool random;
        bool includingLivePhoto;
        Brannox::MediaOrientation orientation;
    };
    qsizetype fetchCount() const { return m_state->requests.size(); }
    const QList<Request>& requests() const { return m_state->requests; }
    qsizetype pendingCount() const { return m_state->pending.size(); }
    /// Answers the oldest waiting fetch with its item.
    void answerNext() const
    {
        // Requires pendingCount() > 0. Answers go out first in, first out.
        auto [promise, item] = m_state->pending.takeFirst();
        promise->addResult(item);
        promise->finish();
    }

private:
    struct State
    {
        qsizetype next = 0;
        QList<Request> requests;
        QList<std::pair<std::shared_ptr<QPromise<std::optional<Brannox::VideoItem>>>,
                        std::optional<Brannox::VideoItem>>>
            pending;
    };
    QList<Brannox::VideoItem> m_items;
    bool m_multipleItems;
    bool m_held;
    // Kept behind a shared_ptr so that const methods can change it and copies share it.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

/// Live photos numbered from 1: they need no player, so histories fill fast.
inline QList<Brannox::VideoItem> numberedLivePhotos(int count)
{
    QList<Brannox::VideoItem> items;
    for (int number = 1; number <= count; ++number) {
        const QUrl photo(QStringLiteral("file:///live/%1.jpg").arg(number));
        const QUrl movie(QStringLiteral("file:///live/%1.mov").arg(number));
        items.append(
            Brannox::VideoItem::livePhoto({photo, movie}, {QString::number(number), photo}));
    }
    return items;
}

inline Brannox::VideoItem clipItem(const QString& path)
{
    // The same local-file URL is used for both arguments.
    const QUrl url = QUrl::fromLocalFile(path);
    return Brannox::VideoItem::file(url, url);
}

} // namespace Tirvelle::Test
