/*
 * Reads the desktop portal's colour scheme and accent colour over D-Bus and keeps them up to date.
 * The constructor subscribes to the portal's SettingChanged signal and sends one asynchronous Read
 * per key. Both paths pass the raw value through unwrap into apply, which stores it as an optional
 * and emits changed. An unset optional makes colorScheme and accentColor fall back to the
 * application palette, whose changes also emit changed.
 */
#include "Brannox/Platform/PortalAppearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace Brannox {

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNameSpace = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
const QString accentKey = QStringLiteral("accent-color");

// Read() of older portals wraps the value in a second variant.
QVariant unwrap(QVariant value)
{
    // Unwraps as many QDBusVariant layers as are present, for example variant(variant(uint 1))
    // becomes uint 1 after two passes.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Takes a colour only from a marshalled "(ddd)" structure of red, green and blue between 0 and 1;
// anything else gives no colour.
std::optional<QColor> accentFrom(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1StringView("(ddd)"))
        return std::nullopt;
    // The -1 starting values fail the range check below if the structure yields nothing.
    double red = -1;
    double green = -1;
    double blue = -1;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    // Outside 0..1 means the user chose no accent colour.
    for (double channel : {red, green, blue}) {
        // The negated test also rejects NaN, which fails both comparisons.
        if (!(channel >= 0.0 && channel <= 1.0))
            return std::nullopt;
    }
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

// Only an unsigned integer is taken: 1 gives dark, 2 gives light, and any other value (0 included)
// gives no scheme, so the palette answers.
std::optional<ColorScheme> schemeFrom(const QVariant& value)
{
    if (value.typeId() != QMetaType::UInt)
        return std::nullopt;
    switch (value.toUInt()) {
    case 1:
        return ColorScheme::dark;
    case 2:
        return ColorScheme::light;
    default:
        return std::nullopt;
    }
}

} // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, QObject* parent)
    : Appearance(parent)
    , m_bus(std::move(bus))
{
    if (qGuiApp) {
        // Deprecated in favour of an event, yet still emitted by Qt 6.4 for every palette change.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        connect(qGuiApp, &QGuiApplication::paletteChanged, this, &Appearance::changed);
        QT_WARNING_POP
    }
    // Without a bus only the palette connection above is made, and both optionals stay empty.
    if (!m_bus.isConnected())
        return;
    // QtDBus matches the slot's parameter types by name: the variant type must be known first.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(schemeKey);
    read(accentKey);
}

ColorScheme PortalAppearance::colorScheme() const
{
    return m_scheme.value_or(paletteColorScheme());
}

QColor PortalAppearance::accentColor() const
{
    return m_accent.value_or(paletteAccentColor());
}

// The call is asynchronous. The watcher is parented to this object, and the lambda schedules its
// deletion once the reply arrives. An error reply leaves the stored value as it was.
void PortalAppearance::read(const QString& key)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << appearanceNameSpace << key;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (!reply.isError())
            apply(key, unwrap(reply.argumentAt(0)));
    });
}

// Settings from other namespaces are ignored. Keys within the appearance namespace are sorted out
// by apply.
void PortalAppearance::settingChanged(const QString& nameSpace, const QString& key,
                                      const QDBusVariant& value)
{
    if (nameSpace == appearanceNameSpace)
        apply(key, unwrap(value.variant()));
}

// Unknown keys return without a signal. A known key always replaces its value and emits changed,
// even when the value is the same. A value that cannot be parsed resets the key to empty, which
// brings back the palette's answer.
void PortalAppearance::apply(const QString& key, const QVariant& value)
{
    if (key == schemeKey)
        m_scheme = schemeFrom(value);
    else if (key == accentKey)
        m_accent = accentFrom(value);
    else
        return;
    Q_EMIT changed();
}

} // namespace Brannox
