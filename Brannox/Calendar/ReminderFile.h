#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace Brannox {

/// Edits of one task file as text: only the lines of the properties we set change, every other
/// line (alarms, X- properties, folding, line ends) stays byte for byte.
namespace ReminderFile {

struct Edit
{
    QString uid;
    std::optional<QString> title;
    std::optional<bool> isCompleted;
    /// The moment of the edit: COMPLETED, LAST-MODIFIED and DTSTAMP.
    QDateTime now;
};

/// The file with the edit applied to its task of that UID (the master, not an override);
/// none when there is no such task.
std::optional<QByteArray> apply(const QByteArray& file, const Edit& edit);

/// A new file holding one task with the title.
QByteArray newTask(const QString& uid, const QString& title, const QDateTime& now);

/// A TEXT value escaped, and a content line folded at 75 octets (never inside a character).
QByteArray escapeText(const QString& text);
QByteArray fold(const QByteArray& line, const QByteArray& lineEnd);

} // namespace ReminderFile

} // namespace Brannox
