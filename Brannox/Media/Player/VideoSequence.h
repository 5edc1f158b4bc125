#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/WidgetSizeType.h"
#include "Brannox/Media/MediaHistory.h"
#include "Brannox/Media/MediaOrientation.h"
#include "Brannox/Media/Player/VideoPlayerContext.h"
#include "Brannox/Media/Player/VideoPreload.h"
#include "Brannox/Media/ShareItem.h"
#include "Brannox/Media/VideoItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace Brannox {

/// The items one video view plays: a history of shown items (`MediaHistory`), one fetch kept ahead
/// (each fetched file or library video is first opened by a hidden player until it is loaded or
/// found invalid, or `playableTimeout` passes), what follows an item's end, and the user's
/// play/pause choice, which the context's player follows (with a check every `sleepCheckInterval`
/// that starts a player again that stopped on its own). It lives and dies with its view.
class VideoSequence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::VideoWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(
        Brannox::VideoPlayerContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool hasCurrentItem READ hasCurrentItem NOTIFY currentItemChanged)
    // "file", "video", "livePhoto", or "" without a current item.
    Q_PROPERTY(QString currentItemKind READ currentItemKind NOTIFY currentItemChanged)
    // What the context's player plays: empty for a live photo and for no item.
    Q_PROPERTY(QUrl currentPlayerUrl READ currentPlayerUrl NOTIFY currentItemChanged)
    // The current live photo's picture and movie; empty unless a live photo is current.
    Q_PROPERTY(QUrl livePhotoPicture READ livePhotoPicture NOTIFY currentItemChanged)
    Q_PROPERTY(QUrl livePhotoMovie READ livePhotoMovie NOTIFY currentItemChanged)
    // The library asset's identifier of a "video" or "livePhoto" item, else empty.
    Q_PROPERTY(QString currentAssetIdentifier READ currentAssetIdentifier NOTIFY currentItemChanged)
    Q_PROPERTY(Brannox::ShareItem shareItem READ shareItem NOTIFY currentItemChanged)
    Q_PROPERTY(int historyIndex READ historyIndex NOTIFY currentItemChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY currentItemChanged)
    Q_PROPERTY(bool isReloading READ isReloading NOTIFY isReloadingChanged)
    // The user's choice: items start playing.
    Q_PROPERTY(
        bool isPlayingState READ isPlayingState WRITE setPlayingState NOTIFY isPlayingChanged)
    // The progress slider is being dragged: the player pauses meanwhile.
    Q_PROPERTY(bool isProgressEditing READ isProgressEditing WRITE setProgressEditing NOTIFY
                   isPlayingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    // Nothing is shown and the source gave nothing that plays: the view says so instead of
    // waiting.
    Q_PROPERTY(bool hasNoVideos READ hasNoVideos NOTIFY hasNoVideosChanged)
    // The player cannot play the current item (a single broken file).
    Q_PROPERTY(bool isCurrentUnplayable READ isCurrentUnplayable NOTIFY isCurrentUnplayableChanged)
    // The items passed over because they cannot play, and the file name of the latest.
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY skipped)
    Q_PROPERTY(QString lastSkippedName READ lastSkippedName NOTIFY skipped)

public:
    static constexpr qsizetype historyLimit = MediaHistory<VideoItem>::limit;
    static constexpr Clock::Duration sleepCheckInterval = std::chrono::seconds(2);
    static constexpr Clock::Duration playableTimeout = std::chrono::seconds(10);

    explicit VideoSequence(QObject* parent = nullptr);
    ~VideoSequence() override;

    VideoWidget* widget() const { return m_widget; }
    void setWidget(VideoWidget* widget);
    VideoPlayerContext* context() const { return m_context; }
    void setContext(VideoPlayerContext* context);

    const QList<VideoItem>& history() const { return m_history.items(); }
    int historyIndex() const { return m_history.index(); }
    int historyCount() const { return m_history.count(); }
    std::optional<VideoItem> currentItem() const { return m_history.current(); }
    bool hasCurrentItem() const { return currentItem().has_value(); }
    QString currentItemKind() const;
    QUrl currentPlayerUrl() const;
    QUrl livePhotoPicture() const;
    QUrl livePhotoMovie() const;
    QString currentAssetIdentifier() const;
    ShareItem shareItem() const;
    bool isReloading() const { return m_isReloading; }
    bool hasPreloadingTask() const { return m_preloading != nullptr; }
    bool isPlayingState() const { return m_isPlayingState; }
    void setPlayingState(bool playing);
    bool isProgressEditing() const { return m_isProgressEditing; }
    void setProgressEditing(bool editing);
    bool isPlaying() const { return m_isPlayingState && !m_isProgressEditing; }
    bool isMultipleItems() const;
    bool hasNoVideos() const { return m_hasNoVideos; }
    bool isCurrentUnplayable() const { return m_isCurrentUnplayable; }
    int skippedCount() const { return m_skippedCount; }
    QString lastSkippedName() const { return m_lastSkippedName; }

    /// What a fetch asks for: any unless the widget picks by layout, then by its size.
    static MediaOrientation orientationFor(WidgetSizeType size, bool pickLayout);
    MediaOrientation orientation() const;

    /// The view came on screen: the first reload and the sleep check.
    Q_INVOKABLE void start();
    /// Fetches the next item into the history; nothing while one is awaited.
    Q_INVOKABLE void reload();
    /// Toward newer items, fetching one at the newest end; nothing for a single-item source.
    Q_INVOKABLE void showNext();
    /// Toward older items, replaying the oldest; nothing for a single-item source.
    Q_INVOKABLE void showPrevious();
    /// Back to the start of the player's item (before leaving it).
    Q_INVOKABLE void rewindCurrent();
    /// The current item again from its start: no item for one turn, then the same one.
    Q_INVOKABLE void replayCurrent();
    /// An item is over: the next one (several items, repeat off) or the same again.
    Q_INVOKABLE void handleItemFinished();
    /// The live-photo view played `picture`'s live photo to its end; a late report for one
    /// that is no longer current is ignored.
    Q_INVOKABLE void handleLivePhotoFinished(const QUrl& picture);
    Q_INVOKABLE void togglePlayback();
    /// Plays the player again when it stands still while it should play a file or library
    /// video (after the machine's sleep); an item that is over or cannot play is left alone.
    Q_INVOKABLE void performSleepCheck();

    void handleSourceChange();
    void pickLayoutChanged(bool pickLayout);

Q_SIGNALS:
    void widgetChanged();
    void contextChanged();
    void currentItemChanged();
    void isReloadingChanged();
    void isPlayingChanged();
    void hasNoVideosChanged();
    void isCurrentUnplayableChanged();
    /// An item that cannot play was passed over.
    void skipped();

private:
    VideoPreload* startPreloading();
    void finishReload(const std::optional<VideoItem>& item, bool unplayable);
    /// Counts an item of a multi-item source that cannot play into the round's failures;
    /// false when it already was.
    bool skipUnplayable(const VideoItem& item);
    void handlePlayerFailure();
    void setHasNoVideos(bool none);
    void setCurrentUnplayable(bool unplayable);
    quint64 currentPlayerEntry() const;
    void setHistoryIndex(int index);
    void setReloading(bool reloading);
    void playerItemChanged();
    void applyPlaying();

    QPointer<VideoWidget> m_widget;
    QList<QMetaObject::Connection> m_widgetConnections;
    QPointer<VideoPlayerContext> m_context;
    QList<QMetaObject::Connection> m_contextConnections;
    // Each entry's number is the item as the player sees it: one fetched again is a new item.
    MediaHistory<VideoItem> m_history;
    quint64 m_playerEntry = 0;
    // The entry whose media the player holds, also while it is paused under a live photo or
    // during a replay's turn without an item.
    quint64 m_loadedEntry = 0;
    bool m_isReloading = false;
    bool m_isPlayingState = true;
    bool m_isProgressEditing = false;
    bool m_hasNoVideos = false;
    bool m_isCurrentUnplayable = false;
    // The items that could not play since the last one that did (the round's failures), and
    // the first of them, shown when they are all there is.
    QSet<QUrl> m_unplayableRun;
    std::optional<VideoItem> m_firstUnplayable;
    int m_skippedCount = 0;
    QString m_lastSkippedName;
    QPointer<VideoPreload> m_preloading;
    std::unique_ptr<ClockTimer> m_sleepCheck;
};

} // namespace Brannox
