#pragma once

#include <QString>

namespace Brannox {

/// The notification a timer or countdown posts when it reaches its end, a second later, with
/// the default sound.
void postTimeIsDoneNotification(const QString& identifier, const QString& title);

} // namespace Brannox
