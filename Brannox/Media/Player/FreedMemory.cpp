#include "Brannox/Media/Player/FreedMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Brannox {

namespace {

// Long enough for a pipeline's threads to end after its player went.
constexpr int settleMs = 1000;

} // namespace

void releaseFreedMemorySoon()
{
#if defined(__GLIBC__)
    static QPointer<QTimer> timer;
    if (!timer) {
        auto* application = QCoreApplication::instance();
        if (!application)
            return;
        timer = new QTimer(application);
        timer->setSingleShot(true);
        timer->setInterval(settleMs);
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
    }
    timer->start();
#endif
}

} // namespace Brannox
