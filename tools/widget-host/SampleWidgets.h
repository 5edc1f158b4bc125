#pragma once

#include <QString>

namespace WidgetHost {

/// The "sample-widgets" mode: the sample widget kind at every size, in palette colours, in
/// custom colours and on a blurred, dimmed photo background. With a screenshot file it saves
/// the picture and quits.
int runSampleWidgets(const QString& screenshot);

} // namespace WidgetHost
