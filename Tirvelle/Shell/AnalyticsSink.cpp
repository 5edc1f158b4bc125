/*
 * Keeps the process-wide list of analytics sinks behind one mutex and sends each event to a copy
 * of that list. install() replaces the list wholesale and installed() hands out a copy, so
 * recording never runs under the lock.
 */
#include "Tirvelle/Shell/AnalyticsSink.h"

#include <mutex>

namespace Tirvelle {
namespace {

std::mutex sinksMutex;
// A function-local static is built on first use, so the list exists whenever install() or
// installed() is first called, whatever the order of static initialisation.
QList<std::shared_ptr<AnalyticsSink>>& sinkList()
{
    static QList<std::shared_ptr<AnalyticsSink>> sinks;
    return sinks;
}

} // namespace

AnalyticsSink::~AnalyticsSink() = default;

void AnalyticsSink::install(QList<std::shared_ptr<AnalyticsSink>> sinks)
{
    std::lock_guard lock(sinksMutex);
    // Replaces the whole list; a dropped sink stays alive while a copy taken by installed() still
    // holds its shared_ptr.
    sinkList() = std::move(sinks);
}

QList<std::shared_ptr<AnalyticsSink>> AnalyticsSink::installed()
{
    std::lock_guard lock(sinksMutex);
    // Returns a copy made under the lock, so callers iterate without holding the mutex.
    return sinkList();
}

void logAnalyticsEvent(const AnalyticsEvent& event)
{
    // A copy, so that a sink may install others without deadlocking.
    for (const auto& sink : AnalyticsSink::installed())
        sink->record(event);
}

} // namespace Tirvelle
