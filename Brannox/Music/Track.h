#pragma once

#include <QString>

namespace Brannox {

/// The track a player is playing. Two tracks are the same when all four fields are equal.
struct Track
{
    QString name;
    QString artist;
    QString album;
    /// Seconds.
    double duration = 0;

    bool operator==(const Track&) const = default;
};

} // namespace Brannox
