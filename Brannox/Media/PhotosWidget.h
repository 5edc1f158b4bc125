#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NeedsAuthorization.h"
#include "Brannox/Media/PhotoSource.h"

#include <QImage>
#include <QVariant>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The photos widget: a slideshow from one picture source. It keeps the source (its keys flat
/// in the components, as every media source), the seconds between pictures ("rotate") and four
/// switches ("repeatMode", "shuffleMode", "originalRatio", "pickLayout"). The slideshow itself
/// (history, prefetch, timer) lives in each view (`PhotoSequence`).
class PhotosWidget : public BaseWidget, public NeedsAuthorization
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(double rotate READ rotate WRITE setRotate NOTIFY rotateChanged)
    Q_PROPERTY(bool repeatMode READ repeatMode WRITE setRepeatMode NOTIFY repeatModeChanged)
    Q_PROPERTY(bool shuffleMode READ shuffleMode WRITE setShuffleMode NOTIFY shuffleModeChanged)
    Q_PROPERTY(
        bool originalRatio READ originalRatio WRITE setOriginalRatio NOTIFY originalRatioChanged)
    Q_PROPERTY(bool pickLayout READ pickLayout WRITE setPickLayout NOTIFY pickLayoutChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    // The source as the view and the options page see it.
    Q_PROPERTY(QString sourceKind READ sourceKindText NOTIFY photoSourceChanged)
    Q_PROPERTY(bool isMultipleItems READ isMultipleItems NOTIFY photoSourceChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY photoSourceChanged)
    Q_PROPERTY(QVariant albumIdentifier READ albumIdentifier NOTIFY photoSourceChanged)
    Q_PROPERTY(QString address READ address NOTIFY photoSourceChanged)

public:
    static constexpr QLatin1StringView type{"photos"};
    static constexpr QLatin1StringView rotateKey{"rotate"};
    static constexpr QLatin1StringView repeatModeKey{"repeatMode"};
    static constexpr QLatin1StringView shuffleModeKey{"shuffleMode"};
    static constexpr QLatin1StringView originalRatioKey{"originalRatio"};
    static constexpr QLatin1StringView pickLayoutKey{"pickLayout"};
    /// Seconds between pictures unless set.
    static constexpr double defaultRotate = 300;

    /// The built-in pictures and the default settings; the Bool changes nothing.
    explicit PhotosWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: missing or mistyped keys take their defaults, a source that does not
    /// decode (or gives no pictures) the built-in pictures. The window never keeps the
    /// widget's own source as its background.
    explicit PhotosWidget(const Components& components, QObject* parent = nullptr);
    static const StoredProperties<PhotosWidget>& storedProperties();

    bool hasSonomaSupport() const override { return true; }
    Components components() const override;
    /// A new widget with the built-in pictures and this window; once the picture library may
    /// be read (asked for here), its first album ("Favorites") becomes the source.
    std::unique_ptr<BaseWidget> realCopy() const override;

    double rotate() const { return m_rotate; }
    void setRotate(double seconds);
    bool repeatMode() const { return m_repeatMode; }
    void setRepeatMode(bool repeat);
    bool shuffleMode() const { return m_shuffleMode; }
    void setShuffleMode(bool shuffle);
    bool originalRatio() const { return m_originalRatio; }
    void setOriginalRatio(bool original);
    bool pickLayout() const { return m_pickLayout; }
    void setPickLayout(bool pick);
    /// Shown instead of the slideshow when set; never stored.
    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    /// Never null.
    const PhotoSourcePointer& photoSource() const { return m_photoSource; }
    /// Every new source counts as a change (a new identity), null gives the built-in pictures.
    void setPhotoSource(PhotoSourcePointer source);

    bool isAuthorized() const override;
    bool isMultipleItems() const { return m_photoSource->isMultipleItems(); }
    /// "album", "photo", "file", "url" or "cats": the options page's kinds ("cats" also for a
    /// source of any other type).
    QString sourceKindText() const;
    /// The album's identifier, null for the whole library or another kind of source.
    QVariant albumIdentifier() const;
    /// The web address, empty for another kind of source.
    QString address() const;

    /// The options page's choices. Each makes a new source of its kind.
    Q_INVOKABLE void useCats();
    /// The picture library's folder, and showing it in the file manager.
    Q_INVOKABLE QString libraryFolder() const;
    Q_INVOKABLE void showLibraryFolder() const;
    /// Null: the whole library.
    Q_INVOKABLE void useAlbum(const QVariant& identifier);
    /// Asks for the library, then takes its first album; nothing without access or albums.
    Q_INVOKABLE void useFirstAlbum();
    /// A file row's choice (its stored keys); nothing when they do not decode.
    Q_INVOKABLE void useFiles(const QVariantMap& filesSource);
    /// Nothing for empty data.
    Q_INVOKABLE void usePhotoData(const QByteArray& data);
    /// False (and nothing changed) when the text is no web address.
    Q_INVOKABLE bool useAddress(const QString& text);

Q_SIGNALS:
    void rotateChanged();
    void repeatModeChanged();
    void shuffleModeChanged();
    void originalRatioChanged();
    void pickLayoutChanged();
    void imageChanged();
    void photoSourceChanged();

private:
    double m_rotate = defaultRotate;
    bool m_repeatMode = false;
    bool m_shuffleMode = false;
    bool m_originalRatio = false;
    bool m_pickLayout = true;
    QImage m_image;
    PhotoSourcePointer m_photoSource;
};

} // namespace Brannox
