#pragma once

#include <QString>

namespace Tirvelle {

/// The absolute path of the application's own helper program `name`, installed beside its
/// executable. Never looked up through PATH, so what runs is always ours.
QString companionProgramPath(const QString& name);

} // namespace Tirvelle
