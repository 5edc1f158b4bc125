/*
 * A QML engine that is ready for the settings pages as soon as it is constructed: it adds the
 * resource import path and installs both contexts before any component is built, so singletons
 * resolve on first use. `make` loads a file of the Settings resource folder by type name and hands
 * ownership of the item to the caller.
 */
#include "Tirvelle/Settings/SettingsQmlEngine.h"

#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Settings/SettingsContext.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QQmlComponent>
#include <QQuickItem>

namespace Tirvelle {

SettingsQmlEngine::SettingsQmlEngine(SettingsContext& context, QObject* parent)
    : QQmlEngine(parent)
    , m_options(std::make_unique<OptionsContext>(*context.preferences()))
{
    addImportPath(QStringLiteral("qrc:/qt/qml"));
    SettingsContext::install(*this, &context);
    OptionsContext::install(*this, m_options.get());
}

SettingsQmlEngine::~SettingsQmlEngine() = default;

std::unique_ptr<QQuickItem> SettingsQmlEngine::make(const QString& type,
                                                    const QVariantMap& properties)
{
    QQmlComponent component(this,
                            QUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Settings/%1.qml").arg(type)));
    // Held in a unique pointer so that a result that is not an item is deleted on return.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        Brannox::Sherlog::error(
            QStringLiteral("Cannot make %1: %2").arg(type, component.errorString()));
        return nullptr;
    }
    // Ownership passes from the `QObject` pointer to the item pointer without a delete in between.
    object.release();
    return std::unique_ptr<QQuickItem>(item);
}

} // namespace Tirvelle
