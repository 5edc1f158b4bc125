#pragma once

#include "Brannox/Apps/ApplicationScan.h"
#include "Brannox/Apps/DesktopEntry.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace Brannox {

/// The applications installed on this machine, read from the desktop's application entries
/// off the main thread, and read again when one of their folders changes. Starts with the file
/// manager alone until the first scan ends. Main thread.
class InstalledApplications : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The entries a menu shows, sorted by name, the file manager among them: each a map with
    /// "path" (the desktop file ID) and "name".
    Q_PROPERTY(QVariantList applications READ applications NOTIFY applicationsChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY applicationsChanged)

public:
    /// Reads the environment's folders; `scan` for tests.
    explicit InstalledApplications(std::optional<ApplicationScan> scan = std::nullopt,
                                   QObject* parent = nullptr);
    ~InstalledApplications() override;

    static InstalledApplications& shared();
    static InstalledApplications* create(QQmlEngine*, QJSEngine*);

    QVariantList applications() const;
    /// The shown entries' IDs in list order.
    QStringList ids() const;
    bool isLoaded() const { return m_isLoaded; }

    /// The entry of an ID among those loaded (shown or not), or none.
    std::optional<DesktopEntry> entry(const QString& id) const;
    Q_INVOKABLE bool isInstalled(const QString& id) const;
    /// The entry's name, or the ID's own name for one that is missing.
    Q_INVOKABLE QString name(const QString& id) const;
    /// The icon theme name or file of the entry; empty when it has none or is missing.
    Q_INVOKABLE QString iconName(const QString& id) const;

    /// The file manager's entry: the handler of folders, else the home-folder entry.
    QString fileManagerId() const { return m_fileManagerId; }

    /// Scans again now (a folder change does it by itself).
    void rescan();

Q_SIGNALS:
    void applicationsChanged();

private:
    struct Result
    {
        QList<DesktopEntry> entries;
        QStringList shown;
        QString fileManagerId;
        QStringList watched;
    };
    static Result scanned(const ApplicationScan& scan);
    void take(Result result, quint64 generation);

    ApplicationScan m_scan;
    QHash<QString, DesktopEntry> m_entries;
    QStringList m_shown;
    QString m_fileManagerId;
    bool m_isLoaded = false;
    quint64 m_generation = 0;
    QFileSystemWatcher m_watcher;
    QTimer m_rescanTimer;
};

} // namespace Brannox
