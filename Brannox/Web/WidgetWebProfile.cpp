/*
 * Makes one WebEngineProfile per name from inline QML, points its storage and cache at folders of
 * that name, and keeps it for later calls. The application object owns it.
 */
#include "Brannox/Web/WidgetWebProfile.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Web/WebEngineStart.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>

namespace Brannox {

QObject* WidgetWebProfile::profile(QQmlEngine& engine, const QString& name)
{
    // QPointer entries turn null if a profile is destroyed, so a later call makes that profile
    // anew.
    static QHash<QString, QPointer<QObject>> profiles;
    if (QObject* made = profiles.value(name))
        return made;
    WebEngineStart::ensureStarted();
    QQmlComponent component(&engine);
    component.setData("import QtWebEngine\nWebEngineProfile {}", QUrl());
    QObject* made = component.create();
    if (!made) {
        Sherlog::error(QStringLiteral("No web profile: ") + component.errorString());
        return nullptr;
    }
    // Set right after creation, before any view receives the profile; a storage name with
    // offTheRecord false makes it keep data on disk.
    made->setProperty("storageName", name);
    made->setProperty("offTheRecord", false);
    made->setProperty("persistentStoragePath", storageFolder(name));
    made->setProperty("cachePath", cacheFolder(name));
    // Parented to the application and marked C++-owned, so the QML engine's collector never
    // deletes it.
    made->setParent(QCoreApplication::instance());
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    profiles.insert(name, made);
    return made;
}

QString WidgetWebProfile::storageFolder(const QString& name)
{
    // For example, name "chat" gives <AppDataLocation>/web/chat.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/web/") + name;
}

QString WidgetWebProfile::cacheFolder(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/web/") + name;
}

} // namespace Brannox
