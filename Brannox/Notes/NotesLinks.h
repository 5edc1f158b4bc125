#pragma once

#include <QList>
#include <QString>

namespace Brannox {

/// Web and mail addresses in a note's text, found as the user types.
namespace NotesLinks {

struct Match
{
    qsizetype start = 0;
    qsizetype length = 0;
    /// What the link opens: the address with "http://" or "mailto:" before it where it had
    /// no scheme.
    QString address;

    friend bool operator==(const Match&, const Match&) = default;
};

QList<Match> find(const QString& text);
/// Only web and mail links open; anything else stored in a note (a file, a script) does not.
bool opens(const QString& address);

} // namespace NotesLinks
} // namespace Brannox
