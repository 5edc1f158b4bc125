/*
 * Samples processor, memory and start-volume use and the desktop's applications, counted by Use
 * handles: use() starts repeating Clock timers for the first handle, and each Use's destructor
 * calls release(), which stops them with the last. Each update reads through system(), parses with
 * the static helpers, and stores and signals only changed values. The program listing arrives in a
 * callback and goes through setApps, which also feeds the sorted model.
 */
#include "Brannox/System/Stats.h"

#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/System/ByteCountText.h"
#include "Brannox/System/RunningAppsModel.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace Brannox {

namespace {

/// A share as a whole percentage: rounded up, and 0 for what is not a number. The bounds keep
/// the conversion defined.
int wholePercentUp(double share)
{
    if (std::isnan(share))
        return 0;
    // E.g. 12.01 gives 13, and infinity gives 1000000.
    return int(std::ceil(std::clamp(share, -1e6, 1e6)));
}

std::optional<double> meminfoBytes(QByteArrayView meminfo, QByteArrayView key)
{
    for (const QByteArray& line : meminfo.toByteArray().split('\n')) {
        // The key must be followed directly by a colon, so a key does not match a line for a
        // longer key that starts with it.
        if (!line.startsWith(key) || line.size() <= key.size() || line.at(key.size()) != ':')
            continue;
        const QList<QByteArray> fields = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        // A missing or non-numeric first field fails the lookup instead of trying later lines.
        const double kibibytes = double(fields.value(0).toULongLong(&ok));
        if (!ok)
            return std::nullopt;
        return kibibytes * 1024;
    }
    return std::nullopt;
}

} // namespace

Stats::Use::Use(Stats* stats, Shows shows)
    : m_stats(stats)
    , m_shows(shows)
{}

Stats::Use::~Use()
{
    if (m_stats)
        m_stats->release(m_shows);
}

Stats::Stats(SystemStatistics* system, QObject* parent)
    : QObject(parent)
    , m_system(system)
    , m_appsModel(std::make_unique<RunningAppsModel>())
{}

Stats::~Stats() = default;

SystemStatistics& Stats::system() const
{
    return m_system ? *m_system : SystemStatistics::shared();
}

Stats& Stats::shared()
{
    static Stats* stats = new Stats();
    return *stats;
}

std::unique_ptr<Stats::Use> Stats::use(Shows shows)
{
    // Post-increment: only the use that raises the count from zero starts sampling.
    if (m_useCount++ == 0)
        start();
    if (shows == Shows::figuresAndPrograms && m_programUseCount++ == 0) {
        updateApps();
        m_programsTimer = Clock::shared().startRepeating(appsInterval, [this] { updateApps(); });
    }
    // Built with new because Use's constructor is private and reachable only through the friend
    // declaration; make_unique could not call it.
    return std::unique_ptr<Use>(new Use(this, shows));
}

void Stats::release(Shows shows)
{
    // A figuresAndPrograms use holds one count of each kind, so both are released here in step
    // with use().
    if (shows == Shows::figuresAndPrograms && --m_programUseCount == 0)
        m_programsTimer.reset();
    if (--m_useCount == 0)
        stop();
}

void Stats::start()
{
    // m_processor keeps its totals across stop and start, so this first CPU reading measures since
    // boot, or since the last reading of an earlier period.
    updateCPULoading();
    updateRAMUsage();
    updateHDUsage();
    Clock& clock = Clock::shared();
    m_timers.push_back(clock.startRepeating(processorInterval, [this] { updateCPULoading(); }));
    m_timers.push_back(clock.startRepeating(memoryInterval, [this] { updateRAMUsage(); }));
    m_timers.push_back(clock.startRepeating(volumeInterval, [this] { updateHDUsage(); }));
}

void Stats::stop()
{
    m_timers.clear();
}

void Stats::updateCPULoading()
{
    const auto stat = system().processorTimes();
    const auto ticks = stat ? ProcessorLoad::parse(*stat) : std::nullopt;
    if (!ticks)
        return;
    const auto shares = m_processor.sample(*ticks);
    if (!shares)
        return;
    // The idle share is truncated down, so the loading can read one point high; e.g. idle 86.6 %
    // truncates to 86, giving 14.
    const int loading = 100 - shares->idle;
    if (loading == m_cpuLoading)
        return;
    m_cpuLoading = loading;
    Q_EMIT cpuLoadingChanged();
}

void Stats::updateRAMUsage()
{
    const auto meminfo = system().memoryInfo();
    const auto usage = meminfo ? memoryUsage(*meminfo) : std::nullopt;
    // A failed reading keeps the last figures rather than clearing them.
    if (!usage || *usage == m_ramUsage)
        return;
    m_ramUsage = *usage;
    Q_EMIT ramUsageChanged();
}

void Stats::updateHDUsage()
{
    const auto capacity = system().startVolumeCapacity();
    const auto usage = capacity ? volumeUsage(*capacity) : std::nullopt;
    if (!usage || *usage == m_hdUsage)
        return;
    m_hdUsage = *usage;
    Q_EMIT hdUsageChanged();
}

void Stats::updateApps()
{
    // A sandboxed build starts no child process.
    if (WidgetsContext::shared().isSandboxed())
        return;
    // The QPointer makes a reply that arrives after this object is destroyed do nothing.
    const QPointer<Stats> alive(this);
    system().listProcesses([this, alive](std::optional<QByteArray> output) {
        if (!alive || !output)
            return;
        // Output that is not UTF-8 is no listing.
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoded text is discarded: decoding only checks the bytes, and parseListing works on
        // the raw output.
        [[maybe_unused]] const QString text = decoder.decode(*output);
        if (decoder.hasError())
            return;
        setApps(runningApps(parseListing(*output), system().applications()));
    });
}

void Stats::setApps(QList<RunningApp> apps)
{
    // Compared first, so an unchanged list emits nothing and leaves the views' model alone.
    if (apps == m_apps)
        return;
    m_apps = std::move(apps);
    m_appsModel->setApps(m_apps);
    Q_EMIT appsChanged();
}

std::optional<Usage> Stats::memoryUsage(QByteArrayView meminfo)
{
    const auto total = meminfoBytes(meminfo, "MemTotal");
    const auto available = meminfoBytes(meminfo, "MemAvailable");
    if (!total || !available || *total <= 0)
        return std::nullopt;
    // Clamped at zero for a MemAvailable above MemTotal. E.g. 16 GiB total, 4 GiB available: 75 %
    // used, shown as "12GB/16GB".
    const double used = std::max(0.0, *total - *available);
    return Usage{wholePercentUp(100 * used / *total),
                 ByteCountText::usedOfTotal(used, *total, ByteCountText::memory)};
}

std::optional<Usage> Stats::volumeUsage(const SystemStatistics::VolumeCapacity& capacity)
{
    // Byte counts are whole numbers well below 2^64; anything else is no measurement.
    const auto count = [](double bytes) { return bytes >= 0 && bytes < 0x1p63; };
    // NaN fails every comparison, so !(total > 0) and count() reject it along with negatives.
    if (!(capacity.total > 0) || !count(capacity.total) || !count(capacity.available) ||
        !count(capacity.free))
        return std::nullopt;
    const auto total = quint64(capacity.total);
    const quint64 used = total - std::min(total, quint64(capacity.free));
    const quint64 users = used + quint64(capacity.available);
    // df's integer arithmetic, so that a share such as 20 % is not pushed to 21 by rounding.
    const auto used100 = static_cast<unsigned __int128>(used) * 100;
    // A ceiling by integer division, capped at 100: used 20 with available 80 gives 2000/100 = 20
    // exactly, so 20; used 1 with available 2 gives 100/3 = 33 remainder 1, so 34.
    const int percent = users == 0 ? 0
                                   : int(std::min<unsigned __int128>(
                                         used100 / users + (used100 % users != 0 ? 1 : 0), 100));
    return Usage{percent,
                 ByteCountText::usedOfTotal(double(used), capacity.total, ByteCountText::file)};
}

QList<Stats::Entry> Stats::parseListing(QByteArrayView listing)
{
    QList<Entry> entries;
    const QList<QByteArray> lines = listing.toByteArray().split('\n');
    // Starts at 1 to skip the heading; a blank trailing line has no pieces and is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> pieces = lines[i].split(' ');
        // Padded columns leave empty pieces between the single-space splits; removing them leaves
        // just the columns.
        pieces.removeIf([](const QByteArray& piece) { return piece.isEmpty(); });
        if (pieces.size() != 3)
            continue;
        bool pidOk = false;
        bool cpuOk = false;
        bool ramOk = false;
        const qint64 pid = pieces[0].toLongLong(&pidOk);
        const double cpu = pieces[1].toDouble(&cpuOk);
        const double ram = pieces[2].toDouble(&ramOk);
        if (pidOk && cpuOk && ramOk)
            entries.append({pid, cpu, ram});
    }
    return entries;
}

QList<RunningApp> Stats::runningApps(const QList<Entry>& entries,
                                     const QList<SystemStatistics::Application>& applications)
{
    QList<RunningApp> apps;
    apps.reserve(applications.size());
    for (const SystemStatistics::Application& application : applications) {
        RunningApp app{
            .pid = application.pid, .name = application.name, .iconData = application.iconData};
        const auto entry = std::ranges::find(entries, application.pid, &Entry::pid);
        if (entry != entries.end()) {
            app.cpu = wholePercentUp(entry->cpu);
            app.ram = wholePercentUp(entry->ram);
        }
        apps.append(std::move(app));
    }
    return apps;
}

} // namespace Brannox
