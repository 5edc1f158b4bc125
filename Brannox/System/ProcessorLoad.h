#pragma once

#include <QByteArrayView>

#include <array>
#include <optional>

namespace Brannox {

/// The processor's shares between two samples of the kernel's tick counters.
class ProcessorLoad
{
public:
    /// Ticks since boot, all processors together.
    struct Ticks
    {
        quint64 user = 0;
        quint64 system = 0;
        quint64 idle = 0;
        quint64 nice = 0;

        bool operator==(const Ticks&) const = default;
    };

    /// Whole percentages, truncated.
    struct Shares
    {
        int system = 0;
        int user = 0;
        int idle = 0;
        int nice = 0;

        bool operator==(const Shares&) const = default;
    };

    /// The first "cpu" line of /proc/stat: user and nice as they are, system with interrupts
    /// and stolen time, idle with I/O wait. None when the line is missing or malformed.
    static std::optional<Ticks> parse(QByteArrayView stat);

    /// The shares since the previous sample (since boot for the first), which becomes this one.
    /// None when no tick passed or a counter went back (a restart): nothing to show then.
    std::optional<Shares> sample(const Ticks& now);

private:
    Ticks m_previous;
};

} // namespace Brannox
