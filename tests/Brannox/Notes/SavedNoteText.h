#pragma once

#include "Brannox/Notes/AttributedText.h"

#include <QString>

#include <optional>

namespace Tirvelle::Test {

/// The notes `note_saver` writes: note INDEX in round ROUND is a text that names both,
/// repeated to a length that changes from round to round (4 KiB to 256 KiB), in two runs.
inline QString savedNoteId(int index)
{
    return QStringLiteral("5A7E0000-0000-4000-8000-%1").arg(index, 12, 10, QLatin1Char('0'));
}

inline Brannox::AttributedText savedNoteText(int index, int round)
{
    const QString line = QStringLiteral("note %1 round %2\n").arg(index).arg(round);
    const qsizetype length = ((round * 7919) % 64 + 1) * 4096;
    QString text = line.repeated(length / line.size() + 1).left(length);
    Brannox::AttributedText attributed;
    attributed.append(text.left(line.size()),
                      {{QStringLiteral("NamedStyle"), QStringLiteral("Title")}});
    attributed.append(text.mid(line.size()));
    return attributed;
}

/// The round whose text this is, when it is exactly one of note INDEX's texts.
inline std::optional<int> savedNoteRound(int index, const Brannox::AttributedText& text)
{
    const QString prefix = QStringLiteral("note %1 round ").arg(index);
    if (!text.string().startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int round =
        text.string().mid(prefix.size(), text.string().indexOf(u'\n') - prefix.size()).toInt(&ok);
    if (!ok || !(savedNoteText(index, round) == text))
        return std::nullopt;
    return round;
}

} // namespace Tirvelle::Test
