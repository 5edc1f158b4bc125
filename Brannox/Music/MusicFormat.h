#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// Minutes and seconds of a position, "%d:%02d": whole minutes, then the whole seconds left
/// (with the sign of the position), so 75.9 gives "1:15" and -5 gives "0:-5". A time that is
/// not a number gives "0:00".
QString formatPlaybackTime(double seconds);

/// `formatPlaybackTime` for QML.
class MusicFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString playbackTime(double seconds) { return formatPlaybackTime(seconds); }
};

} // namespace Brannox
