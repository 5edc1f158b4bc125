#pragma once

#include "Brannox/Foundation/BaseWidget.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {

/// What the background row edits: the widget window's photo source and its overlay and blur.
/// `sourceType` is read from the window when the widget is set and then follows the user;
/// choosing another kind keeps the background until that kind's row delivers a choice, and
/// only "none" removes it. Every edit goes through the widget's published window.
class BackgroundRowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::BaseWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(SourceType sourceType READ sourceType WRITE setSourceType NOTIFY sourceTypeChanged)
    Q_PROPERTY(QVariantList segments READ segments NOTIFY sourceTypeChanged)
    Q_PROPERTY(
        QVariant albumIdentifier READ albumIdentifier WRITE setAlbumIdentifier NOTIFY windowChanged)
    Q_PROPERTY(bool photoOverlay READ photoOverlay WRITE setPhotoOverlay NOTIFY windowChanged)
    Q_PROPERTY(bool photoBlur READ photoBlur WRITE setPhotoBlur NOTIFY windowChanged)

public:
    /// The kind of photo behind the widget.
    enum class SourceType
    {
        none,
        file,
        photo,
        album,
    };
    Q_ENUM(SourceType)

    using QObject::QObject;

    Brannox::BaseWidget* widget() const { return m_widget; }
    void setWidget(Brannox::BaseWidget* widget);

    SourceType sourceType() const { return m_sourceType; }
    /// Album is never chosen, only read from a window that holds one.
    void setSourceType(SourceType type);
    /// The kinds offered as segments: none, file and photo.
    static QList<SourceType> sourceTypes();
    /// A kind's segment text: "None", "File", "Photo", "Album".
    static QString title(SourceType type);
    /// The segments shown, `{ value, title }`: the kinds offered, and the album while the
    /// window holds one.
    QVariantList segments() const;

    /// The album's identifier, or null for the whole library (or another kind of source).
    QVariant albumIdentifier() const;
    /// Null chooses the whole library.
    void setAlbumIdentifier(const QVariant& identifier);
    bool photoOverlay() const;
    void setPhotoOverlay(bool overlay);
    bool photoBlur() const;
    void setPhotoBlur(bool blur);

    /// A file or folder chosen in the file row (its stored keys); ignored when they decode to
    /// nothing.
    Q_INVOKABLE void chooseFiles(const QVariantMap& filesSource);
    /// A picture picked in the photo row; empty data changes nothing.
    Q_INVOKABLE void choosePhotoData(const QByteArray& data);

    /// The kind a window's photo source is shown as.
    static SourceType sourceTypeOf(const Brannox::WidgetWindow& window);

Q_SIGNALS:
    void widgetChanged();
    void sourceTypeChanged();
    void windowChanged();

private:
    QPointer<Brannox::BaseWidget> m_widget;
    SourceType m_sourceType = SourceType::none;
};

} // namespace Tirvelle
