#pragma once

#include "Tirvelle/Shell/Desktop.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tirvelle {

class Screens;

/// What the support mail tells about this machine, and its text.
struct SystemReport
{
    /// Written after the product name: how this build reached the user.
    static constexpr auto kChannel = QLatin1StringView("Direct");

    std::optional<QString> appVersion;
    /// The kernel release, as `uname -r` prints it.
    QString kernel;
    /// The distribution's PRETTY_NAME of os-release; empty when unknown.
    QString distribution;
    /// The first "model name" of /proc/cpuinfo; empty when there is none.
    QString processor;
    /// One desktop per virtual desktop and screen.
    QList<Desktop> desktops;
    QString logReport;

    /// This machine's facts now; the files are parameters so tests can hand their own.
    static SystemReport current(const Screens& screens,
                                const QString& cpuinfoPath = QStringLiteral("/proc/cpuinfo"),
                                const QString& osReleasePath = QStringLiteral("/etc/os-release"));

    static QString processorFromCpuinfo(const QByteArray& cpuinfo);
    static QString distributionFromOsRelease(const QByteArray& osRelease);

    /// The greeting, the version lines, one line per screen with its number of virtual
    /// desktops, then the log report.
    QString text() const;
};

} // namespace Tirvelle
