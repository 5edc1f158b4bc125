#pragma once

#include "Brannox/Notes/TextAttributes.h"

#include <QString>

#include <array>
#include <optional>

namespace Brannox {

class ListFormatter;

/// A paragraph's type. Text types mark their characters with "NamedStyle" (the raw value);
/// list types start their paragraph with their formatter's marker. The raw values are stored
/// in notes and shown as they are: never translated.
enum class ParagraphType
{
    title,
    heading,
    subheading,
    body,
    monospaced,
    bulletList,
    dashedList,
    numberedList,
    todo,
};

namespace ParagraphTypes {

inline constexpr std::array allCases{
    ParagraphType::title,      ParagraphType::heading,      ParagraphType::subheading,
    ParagraphType::body,       ParagraphType::monospaced,   ParagraphType::bulletList,
    ParagraphType::dashedList, ParagraphType::numberedList, ParagraphType::todo,
};
inline constexpr std::array listTypes{
    ParagraphType::bulletList,
    ParagraphType::dashedList,
    ParagraphType::numberedList,
    ParagraphType::todo,
};

QString rawValue(ParagraphType type);
/// Exact match, case and spaces included.
std::optional<ParagraphType> fromRawValue(const QString& raw);
TextFont font(ParagraphType type);
bool isList(ParagraphType type);
/// The list types' formatters; null for the text types.
const ListFormatter* listFormatter(ParagraphType type);
/// The standard list a copied item carries, so other programs see a list.
std::optional<TextList> textList(ParagraphType type);

} // namespace ParagraphTypes
} // namespace Brannox
