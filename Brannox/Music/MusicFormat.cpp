#include "Brannox/Music/MusicFormat.h"

#include <cmath>
#include <limits>

namespace Brannox {

QString formatPlaybackTime(double seconds)
{
    // Beyond an int's minutes nothing sensible shows either.
    if (!std::isfinite(seconds) || std::abs(seconds) / 60 > std::numeric_limits<int>::max())
        return QStringLiteral("0:00");
    const int minutes = int(std::trunc(seconds / 60));
    const int rest = int(std::trunc(std::fmod(seconds, 60)));
    return QString::asprintf("%d:%02d", minutes, rest);
}

} // namespace Brannox
