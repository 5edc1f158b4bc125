#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// Members the framework adds to every view and colour: whether the process is a system widget
/// extension (`isNativeWidget`), the replacement of a colour that would not stand out
/// (`checkingInterference`), and a view's appearance (`isDark`).
///
/// A view's appearance travels with its palette, the way Qt Quick hands it down windows and
/// items: a view is dark when its palette's window colour is dark, the rule the application
/// palette follows for `Appearance`. So a subtree can be shown in the other appearance by
/// giving it a palette, and named colours resolve for it with
/// `Resources.color("Text", ViewExtensions.isDark(palette.window))`.
class ViewExtensions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isNativeWidget READ isNativeWidget CONSTANT)

public:
    using QObject::QObject;

    /// The framework never runs inside a system widget extension on Linux, so this is false.
    static bool isNativeWidget() { return false; }

    /// `alternative` when `receiver` is similar to `color` (red, green and blue each closer than
    /// 0.1 in sRGB, alpha ignored), else `receiver`; also `receiver` when either colour cannot
    /// be converted. Callers pass colours already resolved for the appearance on screen.
    /// Whether a view whose palette has this window colour is in the dark appearance.
    Q_INVOKABLE static bool isDark(const QColor& windowColor);

    Q_INVOKABLE static QColor checkingInterference(const QColor& receiver, const QColor& color,
                                                   const QColor& alternative);
};

} // namespace Brannox
