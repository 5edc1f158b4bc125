#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The media player module: libBrannoxMediaPlayer beside libBrannox, with the video player
/// (`VideoPlayerContext`, `VideoSequence`) and its QML under "Brannox.Media.Player". It links
/// QtMultimedia, so it is loaded only when a view is about to play something: a process that
/// plays nothing never maps the multimedia stack. Views load it, then their player's QML file
/// by address (never by type name).
class MediaPlayerModule : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Loads the module unless loaded; false (with one warning) when it cannot be.
    static bool ensureLoaded();
    /// `ensureLoaded()` for QML.
    Q_INVOKABLE bool load() const { return ensureLoaded(); }
};

} // namespace Brannox
