#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Brannox {

/// One of the desktop's applications with its icon (PNG) and its processor and memory shares
/// in whole percent (rounded up; 0 when the process listing had no row for it).
struct RunningApp
{
    qint64 pid = 0;
    std::optional<QString> name;
    std::optional<QByteArray> iconData;
    int cpu = 0;
    int ram = 0;

    bool operator==(const RunningApp&) const = default;
};

} // namespace Brannox
