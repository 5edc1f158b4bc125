#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/WidgetKind.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace Brannox {

class BaseWidget;

/// The table of stored widget kinds, collected from the families: what storage uses to write a
/// widget with its "type" and to rebuild it, what the gallery uses to make previews, where the
/// first-run set comes from, and where `BaseWidget::realCopy()`, `viewUrl()` and
/// `supportedSizeTypes()` look. Widgets of a class without a row (the notification card) are
/// never stored. Used on the main thread.
class WidgetRegistry
{
public:
    /// The key the stored widget list adds to each widget's components.
    static constexpr QLatin1StringView typeKey{"type"};

    /// Every kind, the built-in table first, in table order.
    static QList<WidgetKind> kinds();
    static std::optional<WidgetKind> kind(QStringView type);
    /// The row of the widget's exact class (a subclass of a kind is not that kind).
    static std::optional<WidgetKind> kindOf(const BaseWidget& widget);

    /// A new preview (true) or real (false) widget of the kind; null for an unknown type.
    static std::unique_ptr<BaseWidget> makePreview(QStringView type, bool forPreview);
    /// A widget of the kind rebuilt from its components; null for an unknown type.
    static std::unique_ptr<BaseWidget> make(QStringView type, const Components& components);

    /// The widget's components with "type" added; none for a class that is no stored kind.
    static std::optional<Components> storedComponents(const BaseWidget& widget);
    /// Rebuilds a widget from stored components by their "type"; null when it is missing, not
    /// a text, or names no kind.
    static std::unique_ptr<BaseWidget> fromStoredComponents(const Components& components);

    /// The first-run set in its order: each widget made with `Kind(false)`, sized and set up.
    static std::vector<std::unique_ptr<BaseWidget>> makeFirstRunSet();
    /// The gallery's kinds in its order, one entry per cell (a kind may have two).
    static QList<std::pair<WidgetKind, GalleryCell>> galleryCells();

    /// Adds a kind outside the built-in table (tools, tests), replacing one of the same type.
    static void add(WidgetKind kind);
    static void remove(QStringView type);
};

} // namespace Brannox
