#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/SystemStatistics.h"
#include "Brannox/System/ProcessorLoad.h"
#include "Brannox/System/RunningApp.h"
#include "Brannox/System/Usage.h"

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace Brannox {

class RunningAppsModel;

/// The one statistics sampler of the process: processor load, memory and start-volume use, and
/// the desktop's applications with their shares. It samples only while a statistics view uses it,
/// each figure on its own interval (the programs only while a view shows them: listing them
/// starts a `ps`), and announces a figure only when it changed. Main thread.
class Stats : public QObject
{
    Q_OBJECT

public:
    /// One row of the process listing.
    struct Entry
    {
        qint64 pid = 0;
        double cpu = 0;
        double ram = 0;
    };

    static constexpr std::chrono::milliseconds processorInterval{1500};
    static constexpr std::chrono::milliseconds memoryInterval{5000};
    static constexpr std::chrono::milliseconds volumeInterval{15000};
    static constexpr std::chrono::milliseconds appsInterval{15000};

    /// What a view shows.
    enum class Shows
    {
        figures,
        figuresAndPrograms,
    };

    /// Holding one keeps the sampler sampling.
    class Use
    {
    public:
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        friend class Stats;
        Use(Stats* stats, Shows shows);
        QPointer<Stats> m_stats;
        Shows m_shows;
    };

    /// Reads `system`, or the installed `SystemStatistics` at each reading when given none.
    explicit Stats(SystemStatistics* system = nullptr, QObject* parent = nullptr);
    ~Stats() override;

    /// Made on first use, kept for the process; reads the installed `SystemStatistics`.
    static Stats& shared();

    /// The first use samples every figure at once, then on its interval; the last one to go
    /// stops the sampling. The same for the programs and the uses that show them.
    [[nodiscard]] std::unique_ptr<Use> use(Shows shows = Shows::figures);
    bool isSampling() const { return m_useCount > 0; }
    bool isListingPrograms() const { return m_programUseCount > 0; }

    /// Percent: 100 minus the idle share of the latest interval.
    int cpuLoading() const { return m_cpuLoading; }
    Usage ramUsage() const { return m_ramUsage; }
    Usage hdUsage() const { return m_hdUsage; }
    /// In the user's process order.
    const QList<RunningApp>& apps() const { return m_apps; }
    /// The same, most processor first (equal shares keep their order), for the views.
    RunningAppsModel* appsModel() const { return m_appsModel.get(); }

    void updateCPULoading();
    void updateRAMUsage();
    void updateHDUsage();
    void updateApps();

    /// used = MemTotal - MemAvailable, as `free` counts; the percentage rounded up. None when
    /// either line is missing or the total is 0.
    static std::optional<Usage> memoryUsage(QByteArrayView meminfo);
    /// As df counts: used = total - free (the reserved blocks are not in use), the percentage
    /// the share of used in used + available (what users can have), rounded up. None for a
    /// total of 0.
    static std::optional<Usage> volumeUsage(const SystemStatistics::VolumeCapacity& capacity);
    /// The rows after the heading with exactly three numeric columns.
    static QList<Entry> parseListing(QByteArrayView listing);
    /// Each application with the shares of its row, rounded up.
    static QList<RunningApp> runningApps(const QList<Entry>& entries,
                                         const QList<SystemStatistics::Application>& applications);

Q_SIGNALS:
    void cpuLoadingChanged();
    void ramUsageChanged();
    void hdUsageChanged();
    void appsChanged();

private:
    void start();
    void stop();
    void release(Shows shows);
    void setApps(QList<RunningApp> apps);
    SystemStatistics& system() const;

    SystemStatistics* m_system;
    ProcessorLoad m_processor;
    int m_useCount = 0;
    int m_programUseCount = 0;
    int m_cpuLoading = 0;
    Usage m_ramUsage;
    Usage m_hdUsage;
    QList<RunningApp> m_apps;
    std::unique_ptr<RunningAppsModel> m_appsModel;
    std::vector<std::unique_ptr<ClockTimer>> m_timers;
    std::unique_ptr<ClockTimer> m_programsTimer;
};

} // namespace Brannox
