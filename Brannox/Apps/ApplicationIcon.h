#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// An application's icon from the icon theme (its entry's `Icon`, a theme name or a file),
/// drawn to fill the item; the theme's generic program icon, else a plain rounded square, for
/// an entry without one. A shortcut whose entry is missing is drawn faded (`isMissing`).
class ApplicationIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QString applicationId READ applicationId WRITE setApplicationId NOTIFY applicationIdChanged)
    Q_PROPERTY(bool isMissing READ isMissing NOTIFY imageChanged)
    /// Whether the drawn picture is the fallback.
    Q_PROPERTY(bool isFallback READ isFallback NOTIFY imageChanged)

public:
    explicit ApplicationIcon(QQuickItem* parent = nullptr);

    QString applicationId() const { return m_applicationId; }
    void setApplicationId(const QString& id);
    bool isMissing() const { return m_isMissing; }
    bool isFallback() const { return m_isFallback; }

    void paint(QPainter* painter) override;

    /// The picture of an icon name at a pixel size; null when the theme has none.
    static QImage themeImage(const QString& iconName, int pixels);

Q_SIGNALS:
    void applicationIdChanged();
    void imageChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void reload();

    QString m_applicationId;
    QImage m_image;
    bool m_isMissing = false;
    bool m_isFallback = false;
    bool m_isHome = false;
};

} // namespace Brannox
