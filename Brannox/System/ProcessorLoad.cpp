/*
 * Turns /proc/stat text into four tick totals, and two successive totals into whole-percent
 * shares; the object keeps the last totals, so each sample() measures the interval since the
 * previous call.
 */
#include "Brannox/System/ProcessorLoad.h"

#include <QByteArray>
#include <QList>

#include <utility>

namespace Brannox {

std::optional<ProcessorLoad::Ticks> ProcessorLoad::parse(QByteArrayView stat)
{
    for (const QByteArray& line : stat.toByteArray().split('\n')) {
        if (!line.startsWith("cpu "))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // cpu user nice system idle [iowait irq softirq steal guest guest_nice]; guest time is
        // already in user and nice.
        if (fields.size() < 5)
            return std::nullopt;
        std::array<quint64, 8> values{};
        // Fields after the eighth number are ignored and missing ones stay zero, so a line with
        // only four numbers still parses.
        for (qsizetype i = 1; i < fields.size() && i <= qsizetype(values.size()); ++i) {
            bool ok = false;
            values[i - 1] = fields[i].toULongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        const auto [user, nice, system, idle, iowait, irq, softirq, steal] = values;
        return Ticks{user, system + irq + softirq + steal, idle + iowait, nice};
    }
    return std::nullopt;
}

std::optional<ProcessorLoad::Shares> ProcessorLoad::sample(const Ticks& now)
{
    // The stored totals are replaced before the checks, so after a rejected sample the next one
    // measures from these totals.
    const Ticks previous = std::exchange(m_previous, now);
    if (now.user < previous.user || now.system < previous.system || now.idle < previous.idle ||
        now.nice < previous.nice)
        return std::nullopt;
    const quint64 user = now.user - previous.user;
    const quint64 system = now.system - previous.system;
    const quint64 idle = now.idle - previous.idle;
    const quint64 nice = now.nice - previous.nice;
    const double total = double(user) + double(system) + double(idle) + double(nice);
    // Two samples within one tick measure nothing, not a full load.
    if (total == 0)
        return std::nullopt;
    // Each share is truncated, so the four can sum to less than 100; e.g. 1 of 3 ticks gives 33.
    const auto share = [total](quint64 ticks) { return int(double(ticks) / total * 100); };
    return Shares{share(system), share(user), share(idle), share(nice)};
}

} // namespace Brannox
