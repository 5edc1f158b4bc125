#pragma once

#include "Brannox/Foundation/SystemStatistics.h"

namespace Tirvelle::Test {

/// A machine whose kernel texts, volume, applications and listing the test sets; by default it
/// reports nothing. The listing answers at once, or waits for `finishListing()` when held.
class FakeSystemStatistics : public Brannox::SystemStatistics
{
public:
    std::optional<QByteArray> stat;
    std::optional<QByteArray> meminfo;
    std::optional<VolumeCapacity> volume;
    QList<Application> runningApplications;
    std::optional<QByteArray> listing;
    bool holdsListing = false;
    int processorReads = 0;
    int listings = 0;

    std::optional<QByteArray> processorTimes() override
    {
        ++processorReads;
        return stat;
    }
    std::optional<QByteArray> memoryInfo() override { return meminfo; }
    std::optional<VolumeCapacity> startVolumeCapacity() override { return volume; }
    QList<Application> applications() override { return runningApplications; }
    bool listProcesses(std::function<void(std::optional<QByteArray>)> done) override
    {
        if (m_pending)
            return false;
        ++listings;
        if (!holdsListing) {
            done(listing);
            return true;
        }
        m_pending = std::move(done);
        return true;
    }
    void finishListing()
    {
        auto done = std::exchange(m_pending, nullptr);
        if (done)
            done(listing);
    }

private:
    std::function<void(std::optional<QByteArray>)> m_pending;
};

} // namespace Tirvelle::Test
