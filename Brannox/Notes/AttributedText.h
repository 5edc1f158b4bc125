#pragma once

#include "Brannox/Notes/TextAttributes.h"

#include <QList>
#include <QString>

namespace Brannox {

/// A run of characters sharing one set of attributes; lengths count UTF-16 units.
struct TextRun
{
    qsizetype length = 0;
    TextAttributes attributes;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// A note's rich text: the characters and the runs of attributes that cover them, in order.
/// A valid text's runs are non-empty and their lengths add up to the string's.
class AttributedText
{
public:
    /// The attribute names of the rich text that the notes use.
    static constexpr QLatin1StringView fontKey{"NSFont"};
    static constexpr QLatin1StringView colorKey{"NSColor"};
    static constexpr QLatin1StringView paragraphStyleKey{"NSParagraphStyle"};
    static constexpr QLatin1StringView attachmentKey{"NSAttachment"};
    static constexpr QLatin1StringView linkKey{"NSLink"};
    /// A text paragraph's type ("Title", "Body", ...).
    static constexpr QLatin1StringView namedStyleKey{"NamedStyle"};
    /// The character an attachment stands on.
    static constexpr char16_t attachmentCharacter = u'\uFFFC';

    AttributedText() = default;
    /// Plain text: one run without attributes (none for an empty text).
    explicit AttributedText(const QString& plain);
    AttributedText(const QString& string, QList<TextRun> runs);

    const QString& string() const { return m_string; }
    const QList<TextRun>& runs() const { return m_runs; }
    bool isValid() const;

    /// Appends characters with their attributes, joining a run equal to the last one.
    void append(const QString& text, const TextAttributes& attributes = {});

    /// The text's first line: up to its first line break of any kind (line feed, vertical tab,
    /// form feed, carriage return, next line, line or paragraph separator).
    QString firstLine() const;

    /// The text without its NUL characters, which no note can store (the archive's strings end
    /// at one), each run keeping its attributes.
    AttributedText withoutNul() const;

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

private:
    QString m_string;
    QList<TextRun> m_runs;
};

} // namespace Brannox
