/*
 * Reads the bundled alarm animation, has TimerBell tint its colours, and wraps the tinted JSON
 * bytes, base64-encoded, in a data URL that a view can load as it is.
 */
#include "Brannox/Time/AlarmAnimation.h"

#include "Brannox/Time/TimerBell.h"

namespace Brannox {

QUrl AlarmAnimation::source(const QColor& tint)
{
    return QUrl(
        QStringLiteral("data:application/json;base64,") +
        QString::fromLatin1(TimerBell::tintedAnimation(QString(resource), tint).toBase64()));
}

} // namespace Brannox
