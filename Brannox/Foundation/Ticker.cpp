#include "Brannox/Foundation/Ticker.h"

#include <QtGlobal>

#include <vector>

namespace Brannox {

struct Ticker::Subscription::Group
{
    Ticker* ticker;
    Key key;
    Clock::Duration period;
    /// Steady time, in nanoseconds, of one tick of the rhythm.
    Clock::Duration phase;
    struct Subscriber
    {
        /// Its anchor: no tick before it.
        Clock::SteadyTime from;
        std::shared_ptr<std::function<void()>> tick;
    };
    std::map<quint64, Subscriber> subscribers;
    std::unique_ptr<ClockTimer> timer;
};

Ticker::Subscription::Subscription(std::weak_ptr<Group> group, quint64 id)
    : m_group(std::move(group))
    , m_id(id)
{}

Ticker::Subscription::~Subscription()
{
    const auto group = m_group.lock();
    if (!group)
        return;
    group->subscribers.erase(m_id);
    if (group->subscribers.empty())
        group->ticker->drop(group->key);
}

Ticker::Ticker(Clock& clock)
    : m_clock(clock)
{}

Ticker::~Ticker() = default;

Ticker& Ticker::shared()
{
    return Clock::shared().ticker();
}

std::unique_ptr<Ticker::Subscription> Ticker::subscribe(Cadence cadence, std::function<void()> tick)
{
    Q_ASSERT(cadence.period > Clock::Duration::zero());
    const Clock::Duration period = std::max(cadence.period, Clock::Duration(1));
    // A free cadence joins whatever rhythm of its period already runs.
    Key key{period.count(), -1};
    Clock::Duration phase = m_clock.steadyNow().time_since_epoch() % period;
    if (cadence.anchor) {
        phase = cadence.anchor->time_since_epoch() % period;
        if (phase < Clock::Duration::zero())
            phase += period;
        key.second = phase.count();
    }
    const Clock::SteadyTime from = cadence.anchor.value_or(Clock::SteadyTime::min());
    auto& group = m_groups[key];
    if (!group) {
        group = std::make_shared<Subscription::Group>();
        group->ticker = this;
        group->key = key;
        group->period = period;
        group->phase = phase;
        arm(*group, from);
    }
    const quint64 id = m_nextId++;
    group->subscribers.emplace(id,
                               Subscription::Group::Subscriber{
                                   from, std::make_shared<std::function<void()>>(std::move(tick))});
    return std::unique_ptr<Subscription>(new Subscription(group, id));
}

void Ticker::arm(Subscription::Group& group, Clock::SteadyTime from)
{
    // The first tick of the rhythm after now, and not before `from` (which is on the rhythm).
    const Clock::SteadyTime now = m_clock.steadyNow();
    Clock::Duration since = (now.time_since_epoch() - group.phase) % group.period;
    if (since < Clock::Duration::zero())
        since += group.period;
    Clock::Duration wait = group.period - since;
    if (from > now)
        wait = std::max(wait, from - now);
    const Key key = group.key;
    group.timer = m_clock.startSingleShot(wait, [this, key] { fire(key); });
}

void Ticker::fire(const Key& key)
{
    const auto found = m_groups.find(key);
    if (found == m_groups.end())
        return;
    const std::shared_ptr<Subscription::Group> group = found->second;
    arm(*group, Clock::SteadyTime::min());
    const Clock::SteadyTime now = m_clock.steadyNow();
    // Subscribers may end their own or others' subscriptions, or start new ones, while called.
    std::vector<std::pair<quint64, Subscription::Group::Subscriber>> called(
        group->subscribers.begin(), group->subscribers.end());
    for (const auto& [id, subscriber] : called) {
        if (subscriber.from <= now && group->subscribers.contains(id))
            (*subscriber.tick)();
    }
}

void Ticker::drop(const Key& key)
{
    m_groups.erase(key);
}

} // namespace Brannox
