#pragma once

#include "Brannox/Foundation/BackgroundSource.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Brannox {

class BaseWidget;

/// The state of one `WidgetFrame`: the widget's colour and footprint, which background it
/// shows, and its own background picture, fetched from the window's photo source.
///
/// A picture is fetched when the frame appears and when the photo source is replaced (not
/// when the size, colour, blur, overlay or positions change). Every fetch is tagged; only the
/// newest one's result is shown, so a slow fetch from a source that has since been replaced
/// never puts its picture over the current one. Photos and video widgets never fetch one.
class WidgetModifier : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Brannox::BaseWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY
                   pictureChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(int columns READ columns NOTIFY sizeChanged)
    Q_PROPERTY(int rows READ rows NOTIFY sizeChanged)
    Q_PROPERTY(bool showsPhotoBackground READ showsPhotoBackground NOTIFY backgroundChanged)
    Q_PROPERTY(QUrl picture READ picture NOTIFY pictureChanged)

public:
    explicit WidgetModifier(QObject* parent = nullptr);
    ~WidgetModifier() override;

    BaseWidget* widget() const { return m_widget; }
    /// Setting a widget is the frame appearing: its picture is fetched.
    void setWidget(BaseWidget* widget);
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(qreal ratio);

    QColor color() const;
    int columns() const;
    int rows() const;
    /// The window's photo source is one shown as a background (an album, embedded data, a file
    /// or folder); until its picture arrives the frame has no background at all. Otherwise the
    /// automatic light or dark background is shown.
    bool showsPhotoBackground() const;
    /// The rendered picture (blurred and dimmed as the window says), empty while there is none.
    QUrl picture() const;
    /// The picture as fetched, null while there is none.
    QImage pictureImage() const { return m_image; }
    /// How many fetches were started.
    int fetchCount() const { return m_fetchCount; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void widgetChanged();
    void colorChanged();
    void sizeChanged();
    void backgroundChanged();
    void pictureChanged();

private:
    void windowChanged();
    void refreshPhoto();
    void setPicture(const QImage& image);
    /// The window's photo source when this frame fetches pictures from it.
    BackgroundSourcePointer backgroundSource() const;
    std::optional<QUuid> photoSourceId() const;

    QPointer<BaseWidget> m_widget;
    qreal m_devicePixelRatio = 1.0;
    std::optional<QUuid> m_previousPhotoSourceId;
    quint64 m_refresh = 0;
    int m_fetchCount = 0;
    QImage m_image;
    quint64 m_pictureKey = 0;
};

} // namespace Brannox
