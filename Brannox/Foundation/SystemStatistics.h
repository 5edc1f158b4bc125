#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Brannox {

/// What the statistics sampler reads of the machine: the kernel's processor and memory
/// counters as text, the start volume's capacity, the desktop's applications and a process
/// listing with shares. The composition root installs the Linux backend (`ProcSystemStatistics`),
/// tests a fake. Used on the main thread; nothing here blocks.
class SystemStatistics : public QObject
{
    Q_OBJECT

public:
    struct VolumeCapacity
    {
        /// Bytes.
        double total = 0;
        /// Bytes an ordinary user may still write.
        double available = 0;
        /// Bytes not in use, the blocks reserved for the administrator included.
        double free = 0;
    };

    /// A program that owns one of the desktop's top-level windows.
    struct Application
    {
        qint64 pid = 0;
        /// From its desktop entry, else its executable's name.
        std::optional<QString> name;
        /// Its icon as PNG, from the icon theme; none when the theme has none.
        std::optional<QByteArray> iconData;

        bool operator==(const Application&) const = default;
    };

    using QObject::QObject;

    /// The text of /proc/stat; none when it cannot be read.
    virtual std::optional<QByteArray> processorTimes() = 0;
    /// The text of /proc/meminfo; none when it cannot be read.
    virtual std::optional<QByteArray> memoryInfo() = 0;
    virtual std::optional<VolumeCapacity> startVolumeCapacity() = 0;
    /// The programs that own the desktop's top-level windows, each once, in the window
    /// manager's order of those windows; none without a desktop.
    virtual QList<Application> applications() = 0;
    /// Starts the process listing ("pid pcpu pmem" rows after a heading) and calls `done` with
    /// its output once it ended well, or with none when it could not start or failed. At most
    /// one runs at a time: false (and no call) while one is under way.
    virtual bool listProcesses(std::function<void(std::optional<QByteArray>)> done) = 0;

    /// The installed instance; without one the process stops (a wiring fault).
    static SystemStatistics& shared();
    /// Not owned; returns the one it replaces.
    static SystemStatistics* setShared(SystemStatistics* statistics);
};

} // namespace Brannox
