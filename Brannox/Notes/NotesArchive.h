#pragma once

#include "Brannox/Notes/AttributedText.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace Brannox {

/// A note's rich text as a keyed archive: a binary property list with "$archiver"
/// "NSKeyedArchiver", "$version" 100000, "$top" {"$0": the attributed string} and the
/// "$objects" table, in which objects refer to each other by UID and name their class.
///
/// Reading builds only the classes a note's text is made of (strings, attributed strings,
/// dictionaries, arrays, numbers, data, URLs, fonts, colours, paragraph styles, text lists,
/// text attachments and the two marker cells); any other class, an object that contains
/// itself, nesting beyond `maximumDepth` or more than `maximumObjects` objects built rejects the
/// archive. Notes come from a synced folder and from old settings, so nothing in them is
/// trusted.
class NotesArchive
{
public:
    static constexpr int maximumDepth = 32;
    static constexpr qint64 maximumObjects = 256 * 1024;

    /// The archive of a valid text. Fails for runs that do not cover the text, and for a text
    /// with a NUL character (the property-list library ends strings there).
    static std::expected<QByteArray, QString> encode(const AttributedText& text);

    /// The text in an archive. Fails when the bytes are no keyed archive or hold anything not
    /// allowed; none when the root object is not an attributed string.
    static std::expected<std::optional<AttributedText>, QString> decode(const QByteArray& bytes);
};

} // namespace Brannox
