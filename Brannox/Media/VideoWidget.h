#pragma once

#include "Brannox/Media/MediaWidget.h"
#include "Brannox/Media/VideoSource.h"

#include <QVariant>

#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The video widget: videos from one source (an album, a file or folder, a web address or a
/// video kept as data) and how they play, beside what every media widget keeps
/// (`MediaWidget`). Playback itself (the
/// player, the history, what follows an item's end) lives in each view, in the late-loaded
/// player module (`VideoPlayerContext`, `VideoSequence`), so that this model maps no
/// multimedia library.
class VideoWidget : public MediaWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(bool includingLiveVideo READ includingLiveVideo WRITE setIncludingLiveVideo NOTIFY
                   includingLiveVideoChanged)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setMuted NOTIFY isMutedChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    // Seconds, or null for no limit (QML's view of `maxVideoLength`).
    Q_PROPERTY(QVariant maxVideoLength READ maxVideoLengthValue WRITE setMaxVideoLengthValue NOTIFY
                   maxVideoLengthChanged)
    Q_PROPERTY(bool hasVideoSource READ hasVideoSource NOTIFY videoSourceChanged)

public:
    static constexpr QLatin1StringView type{"video"};
    static constexpr QLatin1StringView includingLiveVideoKey{"includingLiveVideo"};
    static constexpr QLatin1StringView isMutedKey{"isMuted"};
    static constexpr QLatin1StringView volumeKey{"volume"};
    static constexpr QLatin1StringView maxVideoLengthKey{"maxVideoLength"};

    /// Defaults and no source. A widget for the desktop (`forPreview` false) then asks for the
    /// library and takes its default source (`prepareIfNeeded`); a gallery preview never asks.
    explicit VideoWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: missing or mistyped keys take their defaults; a source that does not
    /// decode, or gives no videos, leaves none (the default source follows). Then
    /// `prepareIfNeeded`.
    explicit VideoWidget(const Components& components, QObject* parent = nullptr);
    static const StoredProperties<VideoWidget>& storedProperties();

    Components components() const override;

    bool includingLiveVideo() const { return m_includingLiveVideo; }
    void setIncludingLiveVideo(bool including);
    bool isMuted() const { return m_isMuted; }
    void setMuted(bool muted);
    /// 0 to 1 as the options set it; a stored value is taken as it is.
    double volume() const { return m_volume; }
    void setVolume(double volume);
    /// Seconds after which one video stops; none: no limit.
    std::optional<double> maxVideoLength() const { return m_maxVideoLength; }
    void setMaxVideoLength(std::optional<double> seconds);
    QVariant maxVideoLengthValue() const;
    /// A number sets the limit; null, undefined or anything else removes it.
    void setMaxVideoLengthValue(const QVariant& seconds);

    /// Null while there is none.
    const VideoSourcePointer& videoSource() const { return m_videoSource; }
    /// Every new source counts as a change (a new identity), also null.
    void setVideoSource(VideoSourcePointer source);
    bool hasVideoSource() const { return m_videoSource != nullptr; }

    const MediaSource* mediaSource() const override { return m_videoSource.get(); }

    /// Asks for the library once (on a later turn, so the caller's setup comes first) and,
    /// while the widget has no source then, takes the library's first album ("Favorites"),
    /// or the whole library without albums or access.
    void prepareIfNeeded();

    /// Asks for the library, then takes its first album; nothing without access or albums,
    /// or when the source already is an album.
    Q_INVOKABLE void useFirstAlbum();
    /// A video kept as data; nothing for empty data.
    Q_INVOKABLE void useVideoData(const QByteArray& data);

Q_SIGNALS:
    void includingLiveVideoChanged();
    void isMutedChanged();
    void volumeChanged();
    void maxVideoLengthChanged();
    void videoSourceChanged();

protected:
    void takeSource(MediaSourcePointer source) override;
    /// "video" for embedded data; "" without a source (the options page's kinds are "album",
    /// "video" and "file": anything else counts as "album" there).
    QString dataKindText() const override { return QStringLiteral("video"); }
    QString otherKindText() const override { return {}; }

private:
    bool m_includingLiveVideo = true;
    bool m_isMuted = true;
    double m_volume = 1.0;
    std::optional<double> m_maxVideoLength;
    VideoSourcePointer m_videoSource;
};

} // namespace Brannox
