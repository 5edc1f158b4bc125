#include "Brannox/Foundation/MissingBackend.h"

#include <QtGlobal>

namespace Brannox {

void missingBackend(const char* what, const char* install)
{
    // Also in release builds: going on with a stand-in would hide the fault and could keep the
    // user's settings only in memory. Every start runs the installs before the event loop, so
    // the first run of the app or of its desktop tests meets a missing one.
    qFatal("%s was used before a backend was installed; the composition root calls %s first", what,
           install);
}

} // namespace Brannox
