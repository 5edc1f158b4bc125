#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {

/// The application's own named colours and images for QML, as the singleton `AppResources`.
/// Colours follow the current appearance when bound through `dark`:
/// `color: AppResources.color("Text", AppResources.dark)`.
class AppResources : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)

public:
    explicit AppResources(QObject* parent = nullptr);

    bool isDark() const;

    Q_INVOKABLE QColor color(const QString& name, bool dark) const;
    Q_INVOKABLE QUrl image(const QString& name) const;

Q_SIGNALS:
    void appearanceChanged();
};

} // namespace Tirvelle
