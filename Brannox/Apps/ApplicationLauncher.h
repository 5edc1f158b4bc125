#pragma once

#include "Brannox/Apps/ApplicationScan.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace Brannox {

/// Starts the application of a stored shortcut: its desktop entry is read again from disk, and
/// only a loadable `Type=Application` entry is started, its `Exec` expanded into a program and
/// arguments and run directly, never through a shell or an opener. A missing, changed or
/// malformed entry starts nothing and is logged. Main thread.
class ApplicationLauncher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ApplicationLauncher(std::optional<ApplicationScan> scan = std::nullopt,
                                 QObject* parent = nullptr);

    static ApplicationLauncher& shared();
    static ApplicationLauncher* create(QQmlEngine*, QJSEngine*);

    /// Whether a program was started (or the home folder handed to the desktop's opener). A
    /// failure, also one the opener reports later, is told with `launchFailed`.
    Q_INVOKABLE bool launch(const QString& id);

    /// The terminal an entry with `Terminal=true` runs in (Debian's alternative).
    static constexpr QLatin1StringView terminalProgram{"x-terminal-emulator"};

Q_SIGNALS:
    /// What to tell the user of a start that failed.
    void launchFailed(const QString& id, const QString& message);

private:
    bool fail(const QString& id, const QString& message);
    bool openHomeFolder();

    std::optional<ApplicationScan> m_scan;
};

} // namespace Brannox
