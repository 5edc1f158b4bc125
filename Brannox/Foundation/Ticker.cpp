#include "Brannox/Foundation/Ticker.h"

#include <QtGlobal>

#include <vector>

namespace Brannox {

namespace {

Clock::Duration positivePhase(Clock::SteadyTime time, Clock::Duration period)
{
    const Clock::Duration phase = time.time_since_epoch() % period;
    return phase < Clock::Duration::zero() ? phase + period : phase;
}

} // namespace

struct Ticker::Subscription::Group
{
    Ticker* ticker;
    Key key;
    Clock::Duration period;
    /// Steady time, in nanoseconds, of one tick of the rhythm.
    Clock::Duration phase;
    /// How much later than its anchor's rhythm the rhythm ticks for its most delayed subscriber.
    Clock::Duration lateness{0};
    Clock::SteadyTime lastTick = Clock::SteadyTime::min();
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
    std::shared_ptr<Subscription::Group> group;
    const bool anchoredGroup = cadence.anchor && !cadence.joinsRhythm;
    if (anchoredGroup) {
        phase = positivePhase(*cadence.anchor, period);
        group = joinableGroup(period, phase);
        key.second = group ? group->key.second : m_nextGroup++;
    } else {
        const auto found = m_groups.find(key);
        if (found != m_groups.end())
            group = found->second;
        else if (cadence.anchor)
            phase = positivePhase(*cadence.anchor, period);
    }
    const Clock::SteadyTime from = cadence.anchor.value_or(Clock::SteadyTime::min());
    const bool joined = group != nullptr;
    if (!group) {
        group = std::make_shared<Subscription::Group>();
        group->ticker = this;
        group->key = key;
        group->period = period;
        group->phase = phase;
        m_groups[key] = group;
    }
    const quint64 id = m_nextId++;
    group->subscribers.emplace(id,
                               Subscription::Group::Subscriber{
                                   from, std::make_shared<std::function<void()>>(std::move(tick))});
    if (!joined || anchoredGroup) {
        // The first tick any subscriber is owed; a moved rhythm or an earlier anchor changes it.
        Clock::SteadyTime earliest = Clock::SteadyTime::max();
        for (const auto& entry : group->subscribers)
            earliest = std::min(earliest, entry.second.from);
        // A tick due right now is still owed to those already there.
        arm(*group, earliest, joined && group->lastTick < m_clock.steadyNow());
    }
    return std::unique_ptr<Subscription>(new Subscription(group, id));
}

std::shared_ptr<Ticker::Subscription::Group> Ticker::joinableGroup(Clock::Duration period,
                                                                   Clock::Duration phase)
{
    const auto later = [period](Clock::Duration from, Clock::Duration to) {
        const Clock::Duration difference = (to - from) % period;
        return difference < Clock::Duration::zero() ? difference + period : difference;
    };
    const Clock::Duration allowed = slack(period);
    for (auto it = m_groups.lower_bound({period.count(), 0});
         it != m_groups.end() && it->first.first == period.count(); ++it) {
        Subscription::Group& group = *it->second;
        // Ticking with the group as it is: late by this much.
        const Clock::Duration behind = later(phase, group.phase);
        if (behind <= allowed) {
            group.lateness = std::max(group.lateness, behind);
            return it->second;
        }
        // The group moved later to this anchor: its others late by this much more.
        const Clock::Duration ahead = later(group.phase, phase);
        if (group.lateness + ahead <= allowed) {
            group.lateness += ahead;
            group.phase = phase;
            return it->second;
        }
    }
    return nullptr;
}

void Ticker::arm(Subscription::Group& group, Clock::SteadyTime from, bool includingNow)
{
    // The first tick of the rhythm after now (or at now) and at or after `from`.
    const Clock::SteadyTime now = m_clock.steadyNow();
    const Clock::Duration ahead = from > now ? from - now : Clock::Duration::zero();
    Clock::Duration since = (now.time_since_epoch() + ahead - group.phase) % group.period;
    if (since < Clock::Duration::zero())
        since += group.period;
    const bool onTick =
        since == Clock::Duration::zero() && (ahead > Clock::Duration::zero() || includingNow);
    const Clock::Duration wait = ahead + (onTick ? Clock::Duration::zero() : group.period - since);
    const Key key = group.key;
    group.timer = m_clock.startSingleShot(wait, [this, key] { fire(key); });
}

Clock::SteadyTime Ticker::nextTick(const Subscription& subscription) const
{
    const auto group = subscription.m_group.lock();
    if (!group)
        return Clock::SteadyTime::max();
    const auto found = group->subscribers.find(subscription.m_id);
    const Clock::SteadyTime now = m_clock.steadyNow();
    const Clock::SteadyTime from =
        found != group->subscribers.end() ? std::max(found->second.from, now) : now;
    const Clock::Duration since = (from.time_since_epoch() - group->phase) % group->period;
    const Clock::Duration past = since < Clock::Duration::zero() ? since + group->period : since;
    // A subscriber's first tick may fall on `from` itself; later ones come after now.
    if (past == Clock::Duration::zero() && from > now)
        return from;
    return from + (group->period - past);
}

void Ticker::fire(const Key& key)
{
    const auto found = m_groups.find(key);
    if (found == m_groups.end())
        return;
    const std::shared_ptr<Subscription::Group> group = found->second;
    arm(*group, Clock::SteadyTime::min());
    const Clock::SteadyTime now = m_clock.steadyNow();
    group->lastTick = now;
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
