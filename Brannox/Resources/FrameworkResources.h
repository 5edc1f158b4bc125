#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The framework's named colours and images for QML, as the singleton `Resources`. Colours
/// follow the current appearance: bind through `dark` so that they update, as in
/// `color: Resources.color("Text", Resources.dark)`.
class FrameworkResources : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Resources)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)

public:
    explicit FrameworkResources(QObject* parent = nullptr);

    bool isDark() const;

    Q_INVOKABLE QColor color(const QString& name) const;
    Q_INVOKABLE QColor color(const QString& name, bool dark) const;
    Q_INVOKABLE QUrl image(const QString& name) const;

Q_SIGNALS:
    void appearanceChanged();
};

} // namespace Brannox
