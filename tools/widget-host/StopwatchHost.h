#pragma once

#include <QString>

/// The stopwatch at each size it offers, one model per size; with `mirror` a second window
/// shows the large one's model again, as a mirrored widget window would. For tests it prints
/// one line per change of what the views show ("time", "left", "right", "laps") and the
/// buttons' screen centres ("button"), each prefixed by the view's name.
int runStopwatchHost(const QString& screenshot, bool mirror);
