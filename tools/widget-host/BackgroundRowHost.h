#pragma once

#include <QString>

namespace WidgetHost {

/// The "background-row" mode: a stopwatch beside its background rows, as its options would
/// show them; the rows edit the stopwatch's window, so a choice shows on it at once. With
/// `folder` the stopwatch starts with that folder as its background.
int runBackgroundRow(const QString& folder, const QString& screenshot);

} // namespace WidgetHost
