/*
 * Keeps the installed manager as a raw pointer. current() returns a fixed proxy that forwards each
 * isRunning call to that manager, so callers can keep the reference while setCurrent swaps
 * managers.
 */
#include "Brannox/Foundation/CompositingManager.h"

#include "Brannox/Foundation/MissingBackend.h"

namespace Brannox {

namespace {

const CompositingManager* g_installed = nullptr;

class CurrentCompositingManager final : public CompositingManager
{
public:
    bool isRunning() const override
    {
        if (!g_installed)
            missingBackend("CompositingManager::current()", "CompositingManager::setCurrent()");
        return g_installed->isRunning();
    }
};

} // namespace

CompositingManager::~CompositingManager()
{
    // Clearing only on a match keeps a newer installation in place when an older manager is
    // destroyed.
    if (g_installed == this)
        g_installed = nullptr;
}

const CompositingManager& CompositingManager::current()
{
    static const CurrentCompositingManager proxy;
    return proxy;
}

const CompositingManager* CompositingManager::setCurrent(const CompositingManager* manager)
{
    const CompositingManager* previous = g_installed;
    g_installed = manager;
    return previous;
}

} // namespace Brannox
