/*
 * Maps each widget size to its grid footprint and short button label through a table indexed by
 * the enumeration's value. It also builds the size buttons' QML model from a list of sizes.
 */
#include "Brannox/Foundation/WidgetSizeType.h"

namespace Brannox {

namespace {

struct SizeTraits
{
    GridSize grid;
    const char* label;
};

// In case order.
constexpr std::array<SizeTraits, 5> sizeTraits = {{
    {{1, 1}, "S"},
    {{2, 1}, "M"},
    {{2, 2}, "L"},
    {{2, 4}, "XP"},
    {{4, 2}, "XL"},
}};

const SizeTraits& traitsOf(WidgetSizeType size)
{
    // Indexed by the enum's underlying value, so the table rows must stay in the enumeration's
    // order. For example, large (2) reads {2, 2} and "L".
    return sizeTraits[static_cast<std::size_t>(size)];
}

} // namespace

GridSize gridSize(WidgetSizeType size)
{
    return traitsOf(size).grid;
}

bool isCompactWidth(WidgetSizeType size)
{
    return size == WidgetSizeType::small;
}

bool isCompactHeight(WidgetSizeType size)
{
    return size == WidgetSizeType::small || size == WidgetSizeType::medium;
}

QString charLabel(WidgetSizeType size)
{
    return QString::fromLatin1(traitsOf(size).label);
}

QVariantList sizeChoices(const QList<WidgetSizeType>& sizes)
{
    QVariantList choices;
    for (const WidgetSizeType size : sizes)
        choices.append(QVariantMap{{QStringLiteral("value"), int(size)},
                                   {QStringLiteral("name"), toRaw(size)},
                                   {QStringLiteral("label"), charLabel(size)}});
    return choices;
}

} // namespace Brannox
