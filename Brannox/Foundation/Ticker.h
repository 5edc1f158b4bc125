#pragma once

#include "Brannox/Foundation/Clock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace Brannox {

/// The one source of ticks for everything that shows running time (stopwatches, timers,
/// countdowns, the weather's and the alarm's checks): subscribers ask for a cadence, and all
/// subscribers of one cadence share one timer, so twenty running widgets wake the process as
/// often as one. A display should ask for the cadence at which its text changes (once a second
/// for "mm:ss"), not more. Running seconds displays join the period's one shared rhythm
/// (`joinsRhythm`): whoever starts it sets its phase to the moment its own second turns, and
/// the others' seconds then turn at its ticks, never early and less than a period late.
class Ticker
{
public:
    struct Cadence
    {
        Clock::Duration period;
        /// Ticks fall on `anchor` + k x `period` (or up to `slack` later, see above), the first
        /// at the anchor or, when it has passed, at the next one after now. None: any phase will
        /// do, and the cadence is shared by every subscriber of the same period.
        std::optional<Clock::SteadyTime> anchor;
        /// With an anchor: tick on the period's shared rhythm (that of the free cadence), from
        /// its first tick at or after the anchor; a rhythm not running yet starts on the
        /// anchor. Without one: the same as the free cadence.
        bool joinsRhythm = false;
    };

    /// A subscription; destroying it ends it.
    class Subscription
    {
    public:
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class Ticker;
        struct Group;
        Subscription(std::weak_ptr<Group> group, quint64 id);

        std::weak_ptr<Group> m_group;
        quint64 m_id;
    };

    /// How late a tick of an anchored cadence may come to share a timer: 5 % of the period.
    static Clock::Duration slack(Clock::Duration period) { return period / 20; }

    explicit Ticker(Clock& clock);
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    /// The shared clock's ticker.
    static Ticker& shared();

    /// Calls `tick` at each tick of `cadence` (never at once) until the subscription goes.
    [[nodiscard]] std::unique_ptr<Subscription> subscribe(Cadence cadence,
                                                          std::function<void()> tick);

    /// The next tick of the subscription's rhythm after `now` (its first when that comes later).
    Clock::SteadyTime nextTick(const Subscription& subscription) const;

    /// How many timers run: one per cadence in use.
    std::size_t timerCount() const { return m_groups.size(); }

private:
    /// The period and, for an anchored cadence, a number of its own (-1: the free cadence).
    using Key = std::pair<Clock::Duration::rep, qint64>;

    /// The group of `period` that an anchor of `phase` may join, moving it later if needed.
    std::shared_ptr<Subscription::Group> joinableGroup(Clock::Duration period,
                                                       Clock::Duration phase);
    void fire(const Key& key);
    void arm(Subscription::Group& group, Clock::SteadyTime from, bool includingNow = false);
    void drop(const Key& key);

    Clock& m_clock;
    std::map<Key, std::shared_ptr<Subscription::Group>> m_groups;
    quint64 m_nextId = 1;
    qint64 m_nextGroup = 0;
};

} // namespace Brannox
