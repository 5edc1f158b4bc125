#pragma once

#include <QObject>

namespace Brannox {

/// Whether a compositing manager runs on the display. Without one, the transparent parts of a
/// window are painted black, so translucent windows either fall back to an opaque, masked
/// shape or are not shown at all.
class CompositingManager
{
public:
    virtual ~CompositingManager();

    /// Asked afresh on every call: a compositor may start or stop while the app runs.
    virtual bool isRunning() const = 0;

    /// The installed one, through an object that stays the same across installations, so it
    /// can be kept (asking it before anything is installed ends the process).
    static const CompositingManager& current();
    /// Not owned; a manager that is destroyed uninstalls itself. Returns the one replaced.
    static const CompositingManager* setCurrent(const CompositingManager* manager);
};

} // namespace Brannox
