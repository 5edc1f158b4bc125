#pragma once

#include "Tirvelle/Shell/AnalyticsEvent.h"

#include <QList>

#include <memory>

namespace Tirvelle {

/// Receives every usage event. Nothing leaves the machine: the app installs only the local sink
/// (the log, and a file when the user asks for it). A remote client, if one is ever added,
/// takes its key from the environment and never logs it.
class AnalyticsSink
{
public:
    virtual ~AnalyticsSink();
    virtual void record(const AnalyticsEvent& event) = 0;

    /// The sinks every event goes to, in this order. Set at start; empty until then.
    static void install(QList<std::shared_ptr<AnalyticsSink>> sinks);
    static QList<std::shared_ptr<AnalyticsSink>> installed();
};

/// Sends one event to every installed sink, in order. Never fails.
void logAnalyticsEvent(const AnalyticsEvent& event);

} // namespace Tirvelle
