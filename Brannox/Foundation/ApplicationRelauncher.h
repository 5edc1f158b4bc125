#pragma once

#include <QString>
#include <QStringList>

#include <expected>

namespace Brannox {

/// Starts a program again once a process has ended: how an application restarts itself when its
/// single-instance claim must be free before the new copy looks for it.
class ApplicationRelauncher
{
public:
    virtual ~ApplicationRelauncher() = default;

    /// Returns at once. Later, when process `pid` has ended and at least a second has passed,
    /// `program` runs with exactly `arguments` (no shell sees either). The error names what could
    /// not be set up; nothing is reported about the later start.
    virtual std::expected<void, QString> relaunchAfterExit(qint64 pid, const QString& program,
                                                           const QStringList& arguments) = 0;
};

} // namespace Brannox
