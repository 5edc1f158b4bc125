#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QString>

#include <optional>

namespace WidgetHost {

/// The "kind" mode: one widget kind from the registry at every size it offers (or `size`
/// only), in the light appearance and again in the dark one, each view with a model of its
/// own; with `mirror` a second window shows the last light view's model again, as a mirrored
/// widget window would. For tests it prints what the views show: a line "VIEW NAME TEXT" (with
/// " disabled" when the item is) whenever a named item's text changes, the texts of items of
/// one name joined by ",", and "VIEW button NAME X Y" for the screen centre of each named item
/// whose name ends in "Button". Views are named by size, "dark-" and "mirror-" before the
/// size for the other panes. "ready" follows the first reports. Gives 2 for an unknown kind or
/// a size the kind does not offer. With `components` every model is rebuilt from them (the
/// kind's own keys: "soundName", "label"), as the stored list would; without, it is new.
/// The first reports and the screenshot come `delay` milliseconds after the windows show. With
/// `hideAfter`, every window hides that long after showing (the views stay, as when the
/// widgets are hidden) and "hidden" is printed.
int runKind(const QString& type, std::optional<Brannox::WidgetSizeType> size, bool mirror,
            const QString& screenshot, const Brannox::Components& components = {}, int delay = 600,
            std::optional<int> hideAfter = std::nullopt);

/// The "kinds" mode: prints one JSON object, each registry kind's type with its stored form at
/// its smallest size (a real widget with the row's sample entries, as the stored list holds
/// it), in the registry's order. What the desktop benchmarks store.
int printKinds();

} // namespace WidgetHost
