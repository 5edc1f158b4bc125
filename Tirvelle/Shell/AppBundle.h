#pragma once

#include <QIcon>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace Tirvelle {

/// The application's name, version, copyright and icon, read from an information dictionary
/// under the keys "CFBundleExecutable", "CFBundleShortVersionString", "NSHumanReadableCopyright"
/// and "CFBundleIconFile". The running application's dictionary comes from the build.
class AppBundle
{
public:
    explicit AppBundle(QVariantMap info);

    /// This build's values: the executable name, the CMake project version, the copyright
    /// notice and the "AppIcon" image.
    static const AppBundle& main();

    /// Each is none when the key is missing or does not hold text.
    std::optional<QString> appName() const;
    std::optional<QString> appVersion() const;
    std::optional<QString> copyright() const;
    /// The application image named by the icon key; none when there is no such image.
    std::optional<QIcon> appIcon() const;

    QVariantMap info() const { return m_info; }

private:
    std::optional<QString> text(const QString& key) const;

    QVariantMap m_info;
};

} // namespace Tirvelle
