#include "Brannox/Media/MediaPlayerModule.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Platform/FrameworkLibrary.h"

#include <QLibrary>

namespace Brannox {

bool MediaPlayerModule::ensureLoaded()
{
    // Loaded once for the process and never unloaded: its types stay registered with QML.
    static const bool loaded = [] {
        QLibrary library(frameworkLibraryPath(QStringLiteral("BrannoxMediaPlayer")));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (library.load())
            return true;
        Sherlog::warning(QStringLiteral("No video playback: ") + library.errorString());
        return false;
    }();
    return loaded;
}

} // namespace Brannox
