/*
 * Keeps one process-wide list of widget kinds, built from the families' tables on first use, and
 * looks kinds up by type text or by a widget's exact class. Creating, storing and rebuilding
 * widgets all go through that lookup, so a type absent from the list yields null or none. The
 * first-run set and the gallery flatten each kind's entries and order them by their place numbers.
 */
#include "Brannox/Foundation/WidgetRegistry.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetFamilies.h"

#include <algorithm>

namespace Brannox {

namespace {

// A new family adds its line here (and its declaration in WidgetFamilies.h); a new kind of an
// existing family adds its row in the family's own folder.
QList<WidgetKind> builtInKinds()
{
    QList<WidgetKind> kinds;
    kinds += timeKinds();
    kinds += calculatorKinds();
    kinds += systemKinds();
    kinds += weatherKinds();
    kinds += mediaKinds();
    kinds += appsKinds();
    kinds += emojiKinds();
    kinds += musicKinds();
    kinds += calendarKinds();
    kinds += webKinds();
    kinds += notesKinds();
    return kinds;
}

QList<WidgetKind>& table()
{
    // This function-local static collects the built-in tables once, on the first call. add() and
    // remove() then edit this same list.
    static QList<WidgetKind> kinds = builtInKinds();
    return kinds;
}

} // namespace

QList<WidgetKind> WidgetRegistry::kinds()
{
    // Returns a copy, so a later add() or remove() does not change a list already handed out.
    return table();
}

std::optional<WidgetKind> WidgetRegistry::kind(QStringView type)
{
    // Linear scan in table order. If two rows share a type, the first one wins.
    for (const WidgetKind& kind : table()) {
        if (kind.type == type)
            return kind;
    }
    return std::nullopt;
}

std::optional<WidgetKind> WidgetRegistry::kindOf(const BaseWidget& widget)
{
    // Compares the most-derived meta-object, so a subclass without its own row finds nothing even
    // when its base class has one.
    const QMetaObject* exact = widget.metaObject();
    for (const WidgetKind& kind : table()) {
        if (kind.metaObject == exact)
            return kind;
    }
    return std::nullopt;
}

std::unique_ptr<BaseWidget> WidgetRegistry::makePreview(QStringView type, bool forPreview)
{
    if (const auto found = kind(type))
        return found->makePreview(forPreview);
    return nullptr;
}

std::unique_ptr<BaseWidget> WidgetRegistry::make(QStringView type, const Components& components)
{
    if (const auto found = kind(type))
        return found->make(components);
    return nullptr;
}

std::optional<Components> WidgetRegistry::storedComponents(const BaseWidget& widget)
{
    const auto found = kindOf(widget);
    if (!found)
        return std::nullopt;
    Components components = widget.components();
    // Inserted after the widget's own components, so any "type" entry the widget wrote itself is
    // overwritten.
    components.insert(typeKey, found->type);
    return components;
}

std::unique_ptr<BaseWidget> WidgetRegistry::fromStoredComponents(const Components& components)
{
    const auto type = componentString(components.value(typeKey));
    if (!type)
        return nullptr;
    return make(*type, components);
}

std::vector<std::unique_ptr<BaseWidget>> WidgetRegistry::makeFirstRunSet()
{
    // These pointers into table() stay valid because nothing edits the table during this call.
    QList<std::pair<const WidgetKind*, const FirstRunWidget*>> entries;
    for (const WidgetKind& kind : table()) {
        for (const FirstRunWidget& entry : kind.firstRun)
            entries.append({&kind, &entry});
    }
    // The stable sort keeps equal places in collection order: kind by kind, then each kind's
    // firstRun order. For example, places 2, 1, 2 become 1, 2, 2, with the first 2 still ahead of
    // the second.
    std::ranges::stable_sort(entries, {}, [](const auto& e) { return e.second->place; });
    std::vector<std::unique_ptr<BaseWidget>> widgets;
    for (const auto& [kind, entry] : entries) {
        // Made as a real widget and given the entry's size before the optional setUp runs, so
        // setUp already sees the final size.
        std::unique_ptr<BaseWidget> widget = kind->makePreview(false);
        widget->editWindow(
            [size = entry->size](WidgetWindow& window) { window.setSizeType(size); });
        if (entry->setUp)
            entry->setUp(*widget);
        widgets.push_back(std::move(widget));
    }
    return widgets;
}

QList<std::pair<WidgetKind, GalleryCell>> WidgetRegistry::galleryCells()
{
    QList<std::pair<WidgetKind, GalleryCell>> cells;
    for (const WidgetKind& kind : table()) {
        for (const GalleryCell& cell : kind.gallery)
            cells.append({kind, cell});
    }
    // Sorted by the same stable rule as the first-run set. A kind with two cells can appear in two
    // places.
    std::ranges::stable_sort(cells, {}, [](const auto& c) { return c.second.place; });
    return cells;
}

void WidgetRegistry::add(WidgetKind kind)
{
    QList<WidgetKind>& kinds = table();
    for (WidgetKind& existing : kinds) {
        if (existing.type == kind.type) {
            // Replacing in place keeps the kind's table position, so kinds() order and first-run
            // tie order do not change.
            existing = std::move(kind);
            return;
        }
    }
    kinds.append(std::move(kind));
}

void WidgetRegistry::remove(QStringView type)
{
    table().removeIf([type](const WidgetKind& kind) { return kind.type == type; });
}

} // namespace Brannox
