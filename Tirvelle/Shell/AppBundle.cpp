#include "Tirvelle/Shell/AppBundle.h"

#include "Tirvelle/Shell/AppImage.h"

namespace Tirvelle {

AppBundle::AppBundle(QVariantMap info)
    : m_info(std::move(info))
{}

const AppBundle& AppBundle::main()
{
    // Built on the first call from macros supplied by the build, then the same object on every
    // call.
    static const AppBundle bundle(QVariantMap{
        {QStringLiteral("CFBundleExecutable"), QStringLiteral(TIRVELLE_EXECUTABLE_NAME)},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(TIRVELLE_VERSION)},
        {QStringLiteral("NSHumanReadableCopyright"), QStringLiteral(TIRVELLE_COPYRIGHT)},
        {QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon")},
    });
    return bundle;
}

std::optional<QString> AppBundle::text(const QString& key) const
{
    const QVariant value = m_info.value(key);
    // The check is on the stored type, not on convertibility: a version stored as the number 2
    // gives none, and a missing key yields an invalid QVariant, which also gives none.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> AppBundle::appName() const
{
    return text(QStringLiteral("CFBundleExecutable"));
}

std::optional<QString> AppBundle::appVersion() const
{
    return text(QStringLiteral("CFBundleShortVersionString"));
}

std::optional<QString> AppBundle::copyright() const
{
    return text(QStringLiteral("NSHumanReadableCopyright"));
}

std::optional<QIcon> AppBundle::appIcon() const
{
    const auto name = text(QStringLiteral("CFBundleIconFile"));
    if (!name)
        return std::nullopt;
    // The icon key names an application image; checking exists() first makes a missing image give
    // none instead of an empty icon.
    const AppImage image{*name};
    if (!image.exists())
        return std::nullopt;
    return image.icon();
}

} // namespace Tirvelle
