/*
 * Gathers the facts for a support mail and renders them as text. current fills each field from its
 * own source: the application version, uname, os-release, cpuinfo, the screens' desktops and the
 * log report. The two parsers are static, so file contents can be checked without the files.
 */
#include "Tirvelle/Shell/SystemReport.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Tirvelle/Shell/Screens.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <sys/utsname.h>

namespace Tirvelle {

namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields empty bytes, which both parsers turn into an empty
    // string; at most 1 MiB is read.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1 << 20);
}

} // namespace

SystemReport SystemReport::current(const Screens& screens, const QString& cpuinfoPath,
                                   const QString& osReleasePath)
{
    SystemReport report;
    report.appVersion = QCoreApplication::applicationVersion().isEmpty()
                            ? std::nullopt
                            : std::optional(QCoreApplication::applicationVersion());
    utsname names{};
    // On failure kernel stays empty and its line reads just "Linux ".
    if (uname(&names) == 0)
        report.kernel = QString::fromLocal8Bit(names.release);
    report.distribution = distributionFromOsRelease(readSmallFile(osReleasePath));
    report.processor = processorFromCpuinfo(readSmallFile(cpuinfoPath));
    report.desktops = screens.advancedDesktops();
    report.logReport = Brannox::Sherlog::generateReport();
    return report;
}

QString SystemReport::processorFromCpuinfo(const QByteArray& cpuinfo)
{
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon or with another key are skipped and the first match wins, e.g.
        // "model name\t: X CPU" gives "X CPU".
        if (colon < 0 || line.left(colon).trimmed() != "model name")
            continue;
        return QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    return {};
}

QString SystemReport::distributionFromOsRelease(const QByteArray& osRelease)
{
    for (const QByteArray& line : osRelease.split('\n')) {
        if (!line.startsWith("PRETTY_NAME="))
            continue;
        // sizeof counts the terminating NUL, so minus one is the 12-character prefix length.
        QByteArray value = line.mid(int(sizeof("PRETTY_NAME=")) - 1).trimmed();
        // Quotes are stripped only when both ends carry the same mark: PRETTY_NAME="Example OS"
        // gives Example OS, while a lone or mismatched quote stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

QString SystemReport::text() const
{
    QString text = QStringLiteral("Hi Quelvar Apps,") + QString(7, u'\n') + QString(80, u'.') +
                   u'\n' +
                   QStringLiteral("For faster troubleshooting, screenshots or screen recordings "
                                  "are really helpful.\n") +
                   QStringLiteral("Below are version numbers and any available error logs that "
                                  "are important for diagnosing issues.\n\n");
    text += QStringLiteral("Tirvelle ") + kChannel + QStringLiteral(": ") +
            appVersion.value_or(QStringLiteral("???")) + u'\n';
    text += QStringLiteral("Linux ") + kernel + u'\n';
    if (!distribution.isEmpty())
        text += distribution + u'\n';
    text += QStringLiteral("CPU ") + processor + u'\n';

    // Screens in the order they first appear; a screen without desktops gets no line.
    QStringList screenIDs;
    QList<int> counts;
    // Example: desktops on screens A, B, A give counts 2 and 1, printed as Display 1 and Display
    // 2.
    for (const Desktop& desktop : desktops) {
        qsizetype index = screenIDs.indexOf(desktop.screenID);
        if (index < 0) {
            screenIDs.append(desktop.screenID);
            counts.append(0);
            index = screenIDs.size() - 1;
        }
        ++counts[index];
    }
    QStringList lines;
    const QLocale locale;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        lines.append(QStringLiteral("Display ") + QString::number(i + 1) + QStringLiteral(": ") +
                     locale.toString(counts[i]) + QStringLiteral(" spaces"));
    }
    // With no desktops the join is empty and only a blank line separates the versions from the log
    // report.
    text += lines.join(u'\n') + u'\n';
    text += logReport;
    return text;
}

} // namespace Tirvelle
