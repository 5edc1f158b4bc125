#pragma once

#include "Brannox/Foundation/GridSize.h"
#include "Brannox/Foundation/RawEnum.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Brannox {
// The namespace's enumerations reach QML as `Brannox.WidgetSizeType.small`: the scoped form,
// the only one QML resolves for cases that start in lower case.
Q_NAMESPACE
QML_ELEMENT

/// The five sizes a widget can take; the raw value is what the window's components store.
/// `xLarge` is the tall shape (2 x 4, "XP"), `xLandscapeLarge` the wide one (4 x 2, "XL").
enum class WidgetSizeType
{
    small,
    medium,
    large,
    xLarge,
    xLandscapeLarge,
};
Q_ENUM_NS(WidgetSizeType)

template<>
struct RawNames<WidgetSizeType>
{
    static constexpr const char* typeName = "WidgetSizeType";
    static constexpr std::array<std::u16string_view, 5> names = {u"small", u"medium", u"large",
                                                                 u"xLarge", u"xLandscapeLarge"};
};

GridSize gridSize(WidgetSizeType size);
/// Only small widgets lay out for a compact width.
bool isCompactWidth(WidgetSizeType size);
/// Small and medium widgets lay out for a compact height.
bool isCompactHeight(WidgetSizeType size);
/// The short label of the size buttons: "S", "M", "L", "XP", "XL".
QString charLabel(WidgetSizeType size);
/// The size buttons' model for QML: per size `{ value, name, label }`, the size (a number), its
/// stored text (object names, asset names) and its `charLabel`.
QVariantList sizeChoices(const QList<WidgetSizeType>& sizes);

} // namespace Brannox
