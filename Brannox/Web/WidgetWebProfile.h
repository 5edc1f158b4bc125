#pragma once

#include <QObject>
#include <QString>

class QQmlEngine;

namespace Brannox {

/// The web profiles of the web widgets, one per name for the whole process (two profiles on one
/// storage folder would fight over it). Each keeps its cookies and storage under the
/// application's data folder and its cache under its cache folder ("web/<name>" in each), shared
/// with no other program. Permission requests and certificate errors are refused by the views.
class WidgetWebProfile
{
public:
    /// The profile named `name` (a `WebEngineProfile`), made with `engine` the first time; owned
    /// by the application. Null when the web engine's QML module cannot be loaded (logged).
    static QObject* profile(QQmlEngine& engine, const QString& name);
    static QString storageFolder(const QString& name);
    static QString cacheFolder(const QString& name);
};

} // namespace Brannox
