#pragma once

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace Tirvelle::Test {

/// systemd's own calendar arithmetic, an oracle for calendar triggers: the next elapse after
/// `base` of the calendar event `event` ("Mon,Fri *-*-* 07:30:02") in the time zone `zone`, in
/// UTC; invalid when systemd-analyze gives no answer.
inline QDateTime systemdNextElapse(const QByteArray& zone, const QDateTime& base,
                                   const QString& event)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", QString::fromLatin1(zone));
    env.insert("LC_ALL", "C");
    process.setProcessEnvironment(env);
    process.start("systemd-analyze",
                  {"calendar", "--base-time=@" + QString::number(base.toSecsSinceEpoch()), event});
    process.waitForFinished(20000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // "(in UTC): ..." appears unless the zone is UTC itself.
    static const QRegularExpression utc(R"(\(in UTC\): \w+ (\S+ \S+) UTC)");
    static const QRegularExpression local(R"(Next elapse: \w+ (\S+ \S+) UTC)");
    auto match = utc.match(out);
    if (!match.hasMatch())
        match = local.match(out);
    if (!match.hasMatch())
        return {};
    return QDateTime(QDate::fromString(match.captured(1).left(10), "yyyy-MM-dd"),
                     QTime::fromString(match.captured(1).mid(11), "HH:mm:ss"), Qt::UTC);
}

} // namespace Tirvelle::Test
