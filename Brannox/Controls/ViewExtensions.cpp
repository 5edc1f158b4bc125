#include "Brannox/Controls/ViewExtensions.h"

#include "Brannox/Foundation/WidgetColor.h"

namespace Brannox {

bool ViewExtensions::isNativeWidget()
{
    return isNativeWidget(std::nullopt);
}

bool ViewExtensions::isNativeWidget(const std::optional<QVariantMap>& mainBundleInfo)
{
    if (!mainBundleInfo)
        return false;
    const auto extension = mainBundleInfo->constFind(QStringLiteral("NSExtension"));
    if (extension == mainBundleInfo->cend() || extension->typeId() != QMetaType::QVariantMap)
        return false;
    // The whole dictionary must be texts: one nested value and it does not count.
    const QVariantMap entries = extension->toMap();
    for (const QVariant& value : entries) {
        if (value.typeId() != QMetaType::QString)
            return false;
    }
    const auto identifier = entries.constFind(QStringLiteral("NSExtensionPointIdentifier"));
    return identifier != entries.cend() &&
           identifier->toString() == QStringLiteral("com.apple.widgetkit-extension");
}

QColor ViewExtensions::checkingInterference(const QColor& receiver, const QColor& color,
                                            const QColor& alternative)
{
    return isSimilar(receiver, color) ? alternative : receiver;
}

} // namespace Brannox
