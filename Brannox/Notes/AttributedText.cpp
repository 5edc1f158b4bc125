/*
 * Holds rich text as a string plus runs of attributes. append skips empty text and merges equal
 * neighbouring runs, so text built only through it passes isValid. The two-argument constructor
 * keeps its runs exactly as given.
 */
#include "Brannox/Notes/AttributedText.h"

namespace Brannox {

bool operator==(const TextAttributeValue& a, const TextAttributeValue& b)
{
    // Only the value field takes part in equality.
    return a.value == b.value;
}

AttributedText::AttributedText(const QString& plain)
{
    // An empty string appends nothing, which leaves no runs.
    append(plain);
}

AttributedText::AttributedText(const QString& string, QList<TextRun> runs)
    : m_string(string)
    , m_runs(std::move(runs))
{}

bool AttributedText::isValid() const
{
    qsizetype total = 0;
    for (const TextRun& run : m_runs) {
        // Zero-length runs make the text invalid. For example, "abc" with runs of 2 and 1 is
        // valid, while runs of 2 and 2 are not.
        if (run.length < 1)
            return false;
        total += run.length;
    }
    return total == m_string.size();
}

void AttributedText::append(const QString& text, const TextAttributes& attributes)
{
    // Skipping empty text means append never creates a zero-length run.
    if (text.isEmpty())
        return;
    m_string += text;
    // Text whose attributes equal the last run's extends that run instead of adding a new one.
    if (!m_runs.isEmpty() && m_runs.last().attributes == attributes)
        m_runs.last().length += text.size();
    else
        m_runs.append(TextRun{text.size(), attributes});
}

QString AttributedText::firstLine() const
{
    // Scans UTF-16 units, so "a\r\nb" stops at the \r and gives "a".
    for (qsizetype i = 0; i < m_string.size(); ++i) {
        switch (m_string.at(i).unicode()) {
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u'\u0085':
        case u'\u2028':
        case u'\u2029':
            return m_string.left(i);
        default:
            break;
        }
    }
    return m_string;
}

AttributedText AttributedText::withoutNul() const
{
    // With no NUL present, a copy comes back unchanged.
    if (!m_string.contains(QChar(u'\0')))
        return *this;
    AttributedText kept;
    qsizetype offset = 0;
    for (const TextRun& run : m_runs) {
        // Each run's slice is re-appended without its NULs. A run made only of NULs disappears,
        // and neighbours with equal attributes then merge.
        kept.append(m_string.mid(offset, run.length).remove(QChar(u'\0')), run.attributes);
        offset += run.length;
    }
    return kept;
}

} // namespace Brannox
