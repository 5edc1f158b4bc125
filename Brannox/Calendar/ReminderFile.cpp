/*
 * Edits and writes iCalendar task text byte by byte, without a full parser. splitLines unfolds the
 * content lines but keeps each line's original bytes, so apply can find the first VTODO whose
 * top-level UID matches and that has no RECURRENCE-ID. apply then replaces, removes or inserts a
 * few properties and joins the raw bytes again, so untouched lines keep their exact folding and
 * line ends. New lines are escaped with escapeText and folded with fold. newTask writes a whole
 * new file with CRLF line ends.
 */
#include "Brannox/Calendar/ReminderFile.h"

#include <QList>
#include <QTimeZone>

namespace Brannox::ReminderFile {

namespace {

// One content line as it stands in the file: its folded bytes with their line ends, and its
// unfolded text for matching.
struct ContentLine
{
    QByteArray raw;
    QByteArray unfolded;

    // Reads up to the first ':' or ';', then trims and uppercases, so "dtstart;TZID=X:..." gives
    // "DTSTART".
    QByteArray name() const
    {
        qsizetype end = 0;
        while (end < unfolded.size() && unfolded[end] != ':' && unfolded[end] != ';')
            ++end;
        return unfolded.left(end).trimmed().toUpper();
    }
    QByteArray value() const
    {
        // The first colon outside a quoted parameter value.
        bool quoted = false;
        // A quote toggles the quoted state, so X;P="a:b":v yields v; with no colon outside quotes
        // the result is empty.
        for (qsizetype i = 0; i < unfolded.size(); ++i) {
            if (unfolded[i] == '"')
                quoted = !quoted;
            else if (unfolded[i] == ':' && !quoted)
                return unfolded.mid(i + 1);
        }
        return {};
    }
};

QList<ContentLine> splitLines(const QByteArray& file)
{
    QList<ContentLine> lines;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype end = file.indexOf('\n', start);
        end = end < 0 ? file.size() : end + 1;
        const QByteArray raw = file.mid(start, end - start);
        QByteArray text = raw;
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        // A line that starts with a space or tab joins the previous line, losing only that first
        // character from the unfolded text. At the very start of the file there is nothing to
        // join, so it stands alone.
        const bool continuation = !raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t');
        if (continuation && !lines.isEmpty()) {
            lines.last().raw += raw;
            lines.last().unfolded += text.mid(1);
        } else {
            lines.append({raw, text});
        }
        start = end;
    }
    return lines;
}

QByteArray utcText(const QDateTime& moment)
{
    // Example: 09:30 local at UTC+1 on 14 March 2025 gives 20250314T083000Z.
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

} // namespace

QByteArray escapeText(const QString& text)
{
    QByteArray out;
    // Works on UTF-8 bytes, so multibyte characters never match a case. Carriage returns are
    // dropped, so "a,b\r\nc" becomes a\,b\nc with a literal backslash and n.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray fold(const QByteArray& line, const QByteArray& lineEnd)
{
    QByteArray out;
    qsizetype taken = 0;
    // The first piece may be 75 bytes; later pieces get 74 because the leading space counts.
    // Example: 160 bytes fold into 75, 74 and 11.
    qsizetype limit = 75;
    while (line.size() - taken > limit) {
        qsizetype cut = taken + limit;
        // Never between the bytes of one UTF-8 character.
        while (cut > taken && (uchar(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(taken, cut - taken) + lineEnd + ' ';
        taken = cut;
        limit = 74;
    }
    out += line.mid(taken) + lineEnd;
    return out;
}

std::optional<QByteArray> apply(const QByteArray& file, const Edit& edit)
{
    QList<ContentLine> lines = splitLines(file);
    // New lines use CRLF if the file has any, otherwise LF.
    const QByteArray lineEnd = file.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

    // The task's block: its BEGIN and END lines at the task's own depth.
    qsizetype begin = -1;
    qsizetype end = -1;
    // For each VTODO, finds its own END while tracking depth, so UID and RECURRENCE-ID lines
    // inside nested alarms are ignored.
    for (qsizetype i = 0; i < lines.size() && end < 0; ++i) {
        if (lines[i].name() != "BEGIN" || lines[i].value().trimmed().toUpper() != "VTODO")
            continue;
        int depth = 0;
        bool matches = false;
        bool isOverride = false;
        qsizetype j = i + 1;
        for (; j < lines.size(); ++j) {
            const QByteArray name = lines[j].name();
            if (name == "BEGIN")
                ++depth;
            else if (name == "END" && depth > 0)
                --depth;
            else if (name == "END")
                break;
            else if (depth == 0 && name == "UID")
                matches = QString::fromUtf8(lines[j].value().trimmed()) == edit.uid;
            else if (depth == 0 && name == "RECURRENCE-ID")
                isOverride = true;
        }
        // A task block with no END makes the whole edit fail.
        if (j >= lines.size())
            return std::nullopt;
        // Only a matching block that is not a recurrence override is chosen, and the outer loop
        // stops at the first one.
        if (matches && !isOverride) {
            begin = i;
            end = j;
        }
        i = j;
    }
    if (begin < 0)
        return std::nullopt;

    // Properties come before the task's alarms: new ones go after the last property.
    qsizetype insertAt = end;
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (lines[i].name() == "BEGIN") {
            insertAt = i;
            break;
        }
    }

    // Each entry pairs a property name with its new line. Nullopt removes every top-level line of
    // that name. Reopening a task sets NEEDS-ACTION and removes COMPLETED and PERCENT-COMPLETE.
    QList<std::pair<QByteArray, std::optional<QByteArray>>> settings;
    if (edit.title)
        settings.append({"SUMMARY", "SUMMARY:" + escapeText(*edit.title)});
    if (edit.isCompleted) {
        if (*edit.isCompleted) {
            settings.append({"STATUS", QByteArray("STATUS:COMPLETED")});
            settings.append({"COMPLETED", "COMPLETED:" + utcText(edit.now)});
            settings.append({"PERCENT-COMPLETE", QByteArray("PERCENT-COMPLETE:100")});
        } else {
            settings.append({"STATUS", QByteArray("STATUS:NEEDS-ACTION")});
            settings.append({"COMPLETED", std::nullopt});
            settings.append({"PERCENT-COMPLETE", std::nullopt});
        }
    }
    settings.append({"LAST-MODIFIED", "LAST-MODIFIED:" + utcText(edit.now)});
    settings.append({"DTSTAMP", "DTSTAMP:" + utcText(edit.now)});

    // Walk the task's own lines (not its alarms'), replace the first of each name, drop repeats.
    QList<ContentLine> result = lines.mid(0, begin + 1);
    QList<QByteArray> done;
    int depth = 0;
    for (qsizetype i = begin + 1; i < end; ++i) {
        // Before the first alarm, adds the settings whose names have not appeared yet. Then every
        // name is marked done, so same-named top-level lines after an alarm are dropped.
        if (i == insertAt) {
            for (const auto& [name, line] : settings) {
                if (!done.contains(name) && line)
                    result.append({fold(*line, lineEnd), *line});
            }
            for (const auto& setting : settings)
                done.append(setting.first);
        }
        const QByteArray name = lines[i].name();
        if (name == "BEGIN")
            ++depth;
        else if (name == "END")
            --depth;
        // The BEGIN line has already raised depth, so only lines at the task's own level match.
        const auto setting = std::find_if(settings.begin(), settings.end(), [&](const auto& entry) {
            return depth == 0 && entry.first == name;
        });
        if (setting == settings.end()) {
            result.append(lines[i]);
            continue;
        }
        if (done.contains(name))
            continue;
        done.append(name);
        if (setting->second)
            result.append({fold(*setting->second, lineEnd), *setting->second});
    }
    // With no alarm, the missing properties go just before the task's END line.
    if (insertAt == end) {
        for (const auto& [name, line] : settings) {
            if (!done.contains(name) && line)
                result.append({fold(*line, lineEnd), *line});
        }
    }
    result += lines.mid(end);

    // Joining the raw bytes leaves every untouched line exactly as it was read.
    QByteArray out;
    for (const ContentLine& line : std::as_const(result))
        out += line.raw;
    return out;
}

QByteArray newTask(const QString& uid, const QString& title, const QDateTime& now)
{
    const QByteArray crlf("\r\n");
    const QByteArray stamp = utcText(now);
    QByteArray out;
    // Always CRLF. CREATED, DTSTAMP and LAST-MODIFIED share one stamp; only the title is escaped.
    for (const QByteArray& line :
         {QByteArray("BEGIN:VCALENDAR"), QByteArray("VERSION:2.0"),
          QByteArray("PRODID:-//Tirvelle//Tirvelle//EN"), QByteArray("BEGIN:VTODO"),
          "UID:" + uid.toUtf8(), "CREATED:" + stamp, "DTSTAMP:" + stamp, "LAST-MODIFIED:" + stamp,
          "SUMMARY:" + escapeText(title), QByteArray("STATUS:NEEDS-ACTION"),
          QByteArray("END:VTODO"), QByteArray("END:VCALENDAR")})
        out += fold(line, crlf);
    return out;
}

} // namespace Brannox::ReminderFile
