/*
 * Maps each paragraph type to the raw string stored in notes, to its font, to its list formatter
 * and to the standard list a copied item carries, and maps a raw string back to its type. The
 * reverse lookup runs the forward one over every case, so the two stay in step as long as the raw
 * strings are distinct. List formatters are built once and shared by every caller.
 */
#include "Brannox/Notes/ParagraphType.h"

#include "Brannox/Notes/ListFormatter.h"
#include "Brannox/Notes/NotesFonts.h"

namespace Brannox::ParagraphTypes {

QString rawValue(ParagraphType type)
{
    switch (type) {
    case ParagraphType::title:
        return QStringLiteral("Title");
    case ParagraphType::heading:
        return QStringLiteral("Heading");
    case ParagraphType::subheading:
        return QStringLiteral("Subheading");
    case ParagraphType::body:
        return QStringLiteral("Body");
    case ParagraphType::monospaced:
        return QStringLiteral("Monospaced");
    case ParagraphType::bulletList:
        return QStringLiteral("• Bulleted List");
    case ParagraphType::dashedList:
        return QStringLiteral("- Dashed List");
    case ParagraphType::numberedList:
        return QStringLiteral("1. Numbered List");
    case ParagraphType::todo:
        return QStringLiteral("Todo");
    }
    // Reached only for a value outside the enumerators, since the switch covers each of them.
    return {};
}

std::optional<ParagraphType> fromRawValue(const QString& raw)
{
    // Linear scan in declaration order, where the first type whose raw value equals the string
    // wins: "Heading" gives heading, while "heading" gives nullopt.
    for (ParagraphType type : allCases) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

TextFont font(ParagraphType type)
{
    switch (type) {
    case ParagraphType::title:
        return NotesFonts::boldSystemFont(20);
    case ParagraphType::heading:
        return NotesFonts::boldSystemFont(16);
    case ParagraphType::subheading:
        return NotesFonts::boldSystemFont(13);
    case ParagraphType::monospaced:
        return NotesFonts::monospacedSystemFont(13);
    // Body and all four list types share the 13-point system font.
    default:
        return NotesFonts::systemFont(13);
    }
}

bool isList(ParagraphType type)
{
    // Derived from the formatter table, so a type counts as a list exactly when listFormatter
    // returns a formatter for it.
    return listFormatter(type) != nullptr;
}

const ListFormatter* listFormatter(ParagraphType type)
{
    // Function-local statics are built on the first call and live until exit, so callers can keep
    // the returned pointers.
    static const MarkerListFormatter bullets(
        QStringLiteral("\u2022 "), QStringLiteral("    \u2022   "), NotesFonts::systemFont(13));
    static const MarkerListFormatter dashes(QStringLiteral("\u2013 "), QStringLiteral("   -   "),
                                            NotesFonts::systemFont(13));
    static const DigitListFormatter numbers(NotesFonts::systemFont(13));
    static const TodoListFormatter todos(NotesFonts::systemFont(13), TextColor::rgb(0, 0, 0));
    switch (type) {
    case ParagraphType::bulletList:
        return &bullets;
    case ParagraphType::dashedList:
        return &dashes;
    case ParagraphType::numberedList:
        return &numbers;
    case ParagraphType::todo:
        return &todos;
    default:
        return nullptr;
    }
}

std::optional<TextList> textList(ParagraphType type)
{
    switch (type) {
    case ParagraphType::bulletList:
        return TextList{QStringLiteral("{disc}"), 0};
    case ParagraphType::dashedList:
        return TextList{QStringLiteral("{hyphen}"), 0};
    case ParagraphType::numberedList:
        return TextList{QStringLiteral("{decimal}."), 0};
    case ParagraphType::todo:
        return TextList{QStringLiteral("{circle}"), 0};
    default:
        return std::nullopt;
    }
}

} // namespace Brannox::ParagraphTypes
