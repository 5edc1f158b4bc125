#pragma once

#include "Brannox/Media/MediaWidget.h"
#include "Brannox/Media/PhotoSource.h"

#include <QImage>
#include <QVariant>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The photos widget: a slideshow from one picture source. Beside what every media widget
/// keeps (`MediaWidget`) it keeps the seconds between pictures ("rotate"). The slideshow
/// itself (history, prefetch, timer) lives in each view (`PhotoSequence`).
class PhotosWidget : public MediaWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(double rotate READ rotate WRITE setRotate NOTIFY rotateChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QString address READ address NOTIFY photoSourceChanged)

public:
    static constexpr QLatin1StringView type{"photos"};
    static constexpr QLatin1StringView rotateKey{"rotate"};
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
    /// be read (asked for here), its first album ("Favorites") becomes the source, and the
    /// whole library when it cannot be read (the view's prompt then shows).
    std::unique_ptr<BaseWidget> realCopy() const override;

    double rotate() const { return m_rotate; }
    void setRotate(double seconds);
    /// Shown instead of the slideshow when set; never stored.
    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    /// Never null.
    const PhotoSourcePointer& photoSource() const { return m_photoSource; }
    /// Every new source counts as a change (a new identity), null gives the built-in pictures.
    void setPhotoSource(PhotoSourcePointer source);

    const MediaSource* mediaSource() const override { return m_photoSource.get(); }
    /// The web address, empty for another kind of source.
    QString address() const;

    /// The options page's choices. Each makes a new source of its kind.
    Q_INVOKABLE void useCats();
    /// Asks for the library, then takes its first album; nothing without albums, the whole
    /// library (and so the prompt) without access.
    Q_INVOKABLE void useFirstAlbum();
    /// Nothing for empty data.
    Q_INVOKABLE void usePhotoData(const QByteArray& data);
    /// False (and nothing changed) when the text is no web address.
    Q_INVOKABLE bool useAddress(const QString& text);

Q_SIGNALS:
    void rotateChanged();
    void imageChanged();
    void photoSourceChanged();

protected:
    void takeSource(MediaSourcePointer source) override;
    /// "photo" for embedded data, "cats" for the built-in pictures and any other type.
    QString dataKindText() const override { return QStringLiteral("photo"); }
    QString otherKindText() const override { return QStringLiteral("cats"); }

private:
    double m_rotate = defaultRotate;
    QImage m_image;
    PhotoSourcePointer m_photoSource;
};

} // namespace Brannox
