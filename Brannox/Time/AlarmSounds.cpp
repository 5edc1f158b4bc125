/*
 * Lists the alarm sound names from one resource folder, once per process, and lets play and stop
 * act only on names in that list. Accepted names go to the shared sound player.
 */
#include "Brannox/Time/AlarmSounds.h"

#include "Brannox/Foundation/SoundPlayer.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

namespace Brannox {

QStringList AlarmSounds::namesIn(const QString& directory)
{
    const QDir dir(directory);
    // A missing folder prints one line to standard output, flushed at once, and yields an empty
    // list. When this is the fixed folder, names() then stays empty for the whole process.
    if (!dir.exists()) {
        std::printf("Error listing sound files: %s does not exist\n", qPrintable(directory));
        std::fflush(stdout);
        return {};
    }
    static constexpr QLatin1StringView extension{".aiff"};
    QStringList names;
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // The match is case-sensitive: "Bell.aiff" becomes "Bell", while "Bell.AIFF" is skipped.
        if (entry.endsWith(extension, Qt::CaseSensitive))
            names.append(entry.chopped(extension.size()));
    }
    // Code point order: upper case before lower case.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    return names;
}

const QStringList& AlarmSounds::names()
{
    // This function-local static is filled on first use and is never listed again.
    static const QStringList list = namesIn(QString(folder));
    return list;
}

void AlarmSounds::play(const QString& name)
{
    if (names().contains(name))
        SoundPlayer::shared().play(name);
}

void AlarmSounds::stop(const QString& name)
{
    if (names().contains(name))
        SoundPlayer::shared().stop(name);
}

} // namespace Brannox
