#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

class WidgetWindowController;

/// The root of what a widget window shows (`WidgetWindowContent.qml`): the strip above the
/// card, the card's corner radius and its opaque colour, and the items the controller works
/// with. The controller hands it the widget's view, which goes into `widgetHost` and follows
/// its size; the popover anchors at `dotsButton` while the overlay shows it.
class WidgetWindowLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        Tirvelle::WidgetWindowController* controller MEMBER m_controller NOTIFY controllerChanged)
    Q_PROPERTY(Brannox::BaseWidget* widget MEMBER m_widget NOTIFY widgetChanged)
    Q_PROPERTY(bool opaqueCard MEMBER m_opaqueCard NOTIFY opaqueCardChanged)
    Q_PROPERTY(qreal dotsTopPadding MEMBER m_dotsTopPadding NOTIFY dotsTopPaddingChanged)
    Q_PROPERTY(QQuickItem* widgetHost READ widgetHost WRITE setWidgetHost NOTIFY widgetHostChanged)
    Q_PROPERTY(QQuickItem* dotsButton MEMBER m_dotsButton NOTIFY dotsButtonChanged)
    Q_PROPERTY(qreal strip READ strip CONSTANT)
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(QColor opaqueCardColor READ opaqueCardColor CONSTANT)
    Q_MOC_INCLUDE("Tirvelle/Shell/WidgetWindowController.h")
    Q_MOC_INCLUDE("Brannox/Foundation/BaseWidget.h")

public:
    /// Height of the strip above the card that holds only the overlay's dots.
    static constexpr qreal overlayStrip = 20;
    static constexpr qreal cardCornerRadius = 21;
    /// Width of the overlay's dots button (30 of label and 4 on either side).
    static constexpr qreal dotsButtonWidth = 38;
    /// The card's colour where transparent pixels would come out black (no compositor).
    static QColor opaqueCardColor() { return QColor(0x2c, 0x2c, 0x2e); }
    /// The overlay's three dots in a dots button standing at `button`, a little larger than
    /// drawn so that they also cover the hovered (scaled) dots.
    static QList<QRectF> dotRects(const QRectF& button);

    explicit WidgetWindowLayout(QQuickItem* parent = nullptr);
    ~WidgetWindowLayout() override;

    static qreal strip() { return overlayStrip; }
    static qreal cardRadius() { return cardCornerRadius; }

    QQuickItem* widgetHost() const { return m_widgetHost; }
    void setWidgetHost(QQuickItem* host);
    QQuickItem* dotsButton() const { return m_dotsButton; }
    qreal dotsTopPadding() const { return m_dotsTopPadding; }
    void setDotsTopPadding(qreal padding);

    /// Puts the widget's view into the host, filling it. The caller keeps ownership.
    void setWidgetView(QQuickItem* view);

Q_SIGNALS:
    void controllerChanged();
    void widgetChanged();
    void opaqueCardChanged();
    void dotsTopPaddingChanged();
    void widgetHostChanged();
    void dotsButtonChanged();

private:
    void placeView();

    QPointer<WidgetWindowController> m_controller;
    QPointer<Brannox::BaseWidget> m_widget;
    bool m_opaqueCard = false;
    qreal m_dotsTopPadding = 0;
    QPointer<QQuickItem> m_widgetHost;
    QPointer<QQuickItem> m_dotsButton;
    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_hostWidth;
    QMetaObject::Connection m_hostHeight;
};

} // namespace Tirvelle
