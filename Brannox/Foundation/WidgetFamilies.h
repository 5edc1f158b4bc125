#pragma once

#include "Brannox/Foundation/WidgetKind.h"

#include <QList>

namespace Brannox {

// Each widget family declares its kinds in its own folder (`Brannox/<Family>/<Family>Kinds.cpp`);
// the registry collects them in `WidgetRegistry.cpp`, one line per family.

QList<WidgetKind> timeKinds();
QList<WidgetKind> calculatorKinds();
QList<WidgetKind> systemKinds();
QList<WidgetKind> weatherKinds();
QList<WidgetKind> mediaKinds();
QList<WidgetKind> appsKinds();
QList<WidgetKind> emojiKinds();
QList<WidgetKind> musicKinds();
QList<WidgetKind> calendarKinds();
QList<WidgetKind> webKinds();
QList<WidgetKind> notesKinds();

} // namespace Brannox
