#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The alarm's sounds: the ".aiff" files of one fixed folder of ours (made by
/// scripts/make-alarm-sounds), offered by name. Names are never turned back into paths: the
/// sound player plays them from its own table.
class AlarmSounds : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    using QObject::QObject;

    static constexpr QLatin1StringView folder{":/qt/qml/Brannox/Time/AlarmSounds"};

    /// The names of the entries directly in `directory` that end in ".aiff" (exactly so),
    /// without it, sorted by code point; empty when the folder cannot be listed.
    static QStringList namesIn(const QString& directory);
    /// Those of our folder, listed once per process.
    static const QStringList& names();

    /// A preview: plays one of our names once; anything else plays nothing.
    Q_INVOKABLE static void play(const QString& name);
    Q_INVOKABLE static void stop(const QString& name);
};

} // namespace Brannox
