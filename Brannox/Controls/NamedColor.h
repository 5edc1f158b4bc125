#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The framework's named colours for QML, resolved for a view's appearance: a view is in the
/// dark appearance when its palette's window colour is dark (the same rule as the application
/// palette's), so a subtree can be shown light or dark by its palette.
/// `NamedColor.resolve("Text", palette.window)`.
class NamedColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Whether a view whose palette has this window colour is in the dark appearance.
    Q_INVOKABLE static bool isDark(const QColor& windowColor);
    /// The named colour's variant for that appearance; invalid for an unknown name.
    Q_INVOKABLE static QColor resolve(const QString& name, const QColor& windowColor);
};

} // namespace Brannox
