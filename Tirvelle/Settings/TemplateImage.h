#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {

/// One of the application's named images drawn as a template: only its shape, filled with
/// `tint`. Its implicit size is the image's own.
class TemplateImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)

public:
    explicit TemplateImage(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void nameChanged();
    void tintChanged();

private:
    QString m_name;
    QColor m_tint = Qt::black;
};

} // namespace Tirvelle
