#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace Brannox {

/// Members the framework adds to every view and colour: whether the process is a system widget
/// extension (`isNativeWidget`) and the replacement of a colour that would not stand out
/// (`checkingInterference`).
class ViewExtensions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isNativeWidget READ isNativeWidget CONSTANT)

public:
    using QObject::QObject;

    /// A Linux program has no bundle information dictionary: the framework never runs inside a
    /// system widget extension, so this is false.
    static bool isNativeWidget();
    /// The rule on a main bundle's information dictionary (none when there is none): true
    /// exactly when "NSExtension" is a dictionary of texts whose "NSExtensionPointIdentifier"
    /// is "com.apple.widgetkit-extension".
    static bool isNativeWidget(const std::optional<QVariantMap>& mainBundleInfo);

    /// `alternative` when `receiver` is similar to `color` (red, green and blue each closer than
    /// 0.1 in sRGB, alpha ignored), else `receiver`; also `receiver` when either colour cannot
    /// be converted. Callers pass colours already resolved for the appearance on screen.
    Q_INVOKABLE static QColor checkingInterference(const QColor& receiver, const QColor& color,
                                                   const QColor& alternative);
};

} // namespace Brannox
