#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NeedsAuthorization.h"
#include "Brannox/Media/MediaSource.h"

#include <QVariant>

#include <optional>

namespace Brannox {

/// What the photos and video widgets share: one media source (its keys flat in the
/// components; the window never keeps them as its background), four stored switches
/// ("repeatMode", "shuffleMode", "originalRatio", "pickLayout") and the source as the views
/// and the options pages see it. Each kind keeps its source typed (`PhotoSource`,
/// `VideoSource`) and emits `mediaSourceChanged` with its own signal.
class MediaWidget : public BaseWidget, public NeedsAuthorization
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool repeatMode READ repeatMode WRITE setRepeatMode NOTIFY repeatModeChanged)
    Q_PROPERTY(bool shuffleMode READ shuffleMode WRITE setShuffleMode NOTIFY shuffleModeChanged)
    Q_PROPERTY(
        bool originalRatio READ originalRatio WRITE setOriginalRatio NOTIFY originalRatioChanged)
    Q_PROPERTY(bool pickLayout READ pickLayout WRITE setPickLayout NOTIFY pickLayoutChanged)
    Q_PROPERTY(QString sourceKind READ sourceKindText NOTIFY mediaSourceChanged)
    Q_PROPERTY(bool isMultipleItems READ isMultipleItems NOTIFY mediaSourceChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY mediaSourceChanged)
    Q_PROPERTY(QVariant albumIdentifier READ albumIdentifier NOTIFY mediaSourceChanged)

public:
    static constexpr QLatin1StringView repeatModeKey{"repeatMode"};
    static constexpr QLatin1StringView shuffleModeKey{"shuffleMode"};
    static constexpr QLatin1StringView originalRatioKey{"originalRatio"};
    static constexpr QLatin1StringView pickLayoutKey{"pickLayout"};

    bool repeatMode() const { return m_repeatMode; }
    void setRepeatMode(bool repeat);
    bool shuffleMode() const { return m_shuffleMode; }
    void setShuffleMode(bool shuffle);
    bool originalRatio() const { return m_originalRatio; }
    void setOriginalRatio(bool original);
    bool pickLayout() const { return m_pickLayout; }
    void setPickLayout(bool pick);

    /// Null while the kind has none.
    virtual const MediaSource* mediaSource() const = 0;
    bool isAuthorized() const override;
    /// False without a source.
    bool isMultipleItems() const;
    /// The options page's kind of the source: "album", "file", "url", or the kind's own name
    /// for embedded data and for anything else (`otherKindText`).
    QString sourceKindText() const;
    /// The album's identifier; null for the whole library or another kind of source.
    QVariant albumIdentifier() const;

    /// The options page's choices. Each makes a new source of its kind.
    /// Null: the whole library.
    Q_INVOKABLE void useAlbum(const QVariant& identifier);
    /// A file row's choice (its stored keys); nothing when they do not decode.
    Q_INVOKABLE void useFiles(const QVariantMap& filesSource);
    /// The picture library's folder, and showing it in the file manager (the permission
    /// prompt's "Enable"); `libraryFolderNotShown` tells the user when nothing could.
    Q_INVOKABLE QString libraryFolder() const;
    Q_INVOKABLE void showLibraryFolder();

Q_SIGNALS:
    void repeatModeChanged();
    void shuffleModeChanged();
    void originalRatioChanged();
    void pickLayoutChanged();
    void mediaSourceChanged();
    /// What to tell the user of a `showLibraryFolder` that showed nothing.
    void libraryFolderNotShown(const QString& message);

protected:
    using BaseWidget::BaseWidget;

    /// The kind takes a source of both kinds as its own.
    virtual void takeSource(MediaSourcePointer source) = 0;
    /// `sourceKindText` for embedded data.
    virtual QString dataKindText() const = 0;
    /// `sourceKindText` for no source, or one of a type the options page does not offer.
    virtual QString otherKindText() const = 0;
    bool m_repeatMode = false;
    bool m_shuffleMode = false;
    bool m_originalRatio = false;
    bool m_pickLayout = true;
};

} // namespace Brannox
