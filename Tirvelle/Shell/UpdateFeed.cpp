/*
 * Parses the update feed and orders version strings. parse decodes strictly, splits on every
 * newline character and takes the first line as the version; hasReleaseVersion and compareNumeric
 * then decide whether it is a release newer than the running one, and description fills the notes'
 * placeholders within a length limit.
 */
#include "Tirvelle/Shell/UpdateFeed.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace Tirvelle {

namespace {

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    // LF, VT, FF, CR, NEL and the Unicode line and paragraph separators.
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A digit run's value as text: leading zeros dropped, so length then text order is value order.
QStringView digitRun(QStringView text, qsizetype& i)
{
    const qsizetype start = i;
    // Advances the caller's index past the run, so the comparison loop resumes after it; "007"
    // yields "7" and "000" yields "0".
    while (i < text.size() && isDigit(text[i]))
        ++i;
    QStringView run = text.sliced(start, i - start);
    while (run.size() > 1 && run.front() == u'0')
        run = run.sliced(1);
    return run;
}

// `text` with every `placeholder` replaced by `value`, built no further than `maxLength`.
QString replacedUpTo(const QString& text, QStringView placeholder, const QString& value,
                     qsizetype maxLength)
{
    QString result;
    qsizetype from = 0;
    // Checked before each segment, so the result overshoots by at most one segment and value
    // before the final truncate.
    while (result.size() < maxLength) {
        const qsizetype found = text.indexOf(placeholder, from);
        result += QStringView(text).sliced(from, (found < 0 ? text.size() : found) - from);
        if (found < 0)
            break;
        result += value;
        from = found + placeholder.size();
    }
    result.truncate(maxLength);
    return result;
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(body);
    // Any invalid UTF-8 sequence rejects the whole body.
    if (decoder.hasError())
        return std::nullopt;

    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isNewline(text[i])) {
            line.append(text[i]);
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.append(std::exchange(line, {}));
    }
    // The last line is appended even when empty, so lines is never empty and takeFirst is valid;
    // "2.1\nfix\n" gives version "2.1" and notes "fix\n".
    lines.append(line);

    UpdateFeed feed;
    feed.version = lines.takeFirst();
    feed.notes = lines.join(u'\n');
    return feed;
}

bool UpdateFeed::hasReleaseVersion() const
{
    static const QRegularExpression release(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return version.size() <= kMaximumVersionLength && release.match(version).hasMatch();
}

QString UpdateFeed::description(const QString& running, qsizetype maxLength) const
{
    const QString text = replacedUpTo(notes, u"{new}", version, maxLength);
    // "{new}" is replaced first, so a "{current}" inside the inserted version is replaced as well.
    return replacedUpTo(text, u"{current}", running, maxLength);
}

bool UpdateFeed::isNewer(const QString& candidate, const QString& running)
{
    // Example: running "1.9", candidate "1.10": the runs 9 and 10 differ in length, so running
    // orders first and the candidate is newer.
    return compareNumeric(running, candidate) < 0;
}

int UpdateFeed::compareNumeric(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const QStringView x = digitRun(a, i);
            const QStringView y = digitRun(b, j);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            // Equal-length runs compare as text; with leading zeros dropped, "1.02" and "1.2" are
            // equal.
            if (const int order = x.compare(y); order != 0)
                return order;
            continue;
        }
        // A digit facing a non-digit, or any two other characters, compare by UTF-16 code unit.
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text is a prefix of the other, the longer orders after: "2.0.1" after "2.0".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace Tirvelle
