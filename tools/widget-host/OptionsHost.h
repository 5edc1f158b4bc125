#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QString>

namespace WidgetHost {

/// The "options" mode: the options page a widget of the kind `type` opens (the page of its row
/// in the application's table, the default sections alone for a kind without one; "simple":
/// that page on a stopwatch), on the popover's fill, light on the left and dark on the right,
/// each with a model of its own (made from `stored` when it is not empty); with `folder`, the
/// models show that folder's pictures. Gives 2 for an unknown kind.
int runOptions(const QString& type, const QString& folder, const QString& screenshot,
               const Brannox::Components& stored = {});

} // namespace WidgetHost
