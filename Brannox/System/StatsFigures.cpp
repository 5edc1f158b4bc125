/*
 * Exposes the shared sampler's figures to QML and holds a Stats::Use while active, so sampling
 * runs only for views on screen; its change signals relay the sampler's, and ramChanged and
 * hdChanged also cover the labels.
 */
#include "Brannox/System/StatsFigures.h"

#include "Brannox/System/RunningAppsModel.h"

#include <algorithm>

namespace Brannox {

StatsFigures::StatsFigures(QObject* parent)
    : QObject(parent)
    , m_stats(Stats::shared())
{
    connect(&m_stats, &Stats::cpuLoadingChanged, this, &StatsFigures::cpuChanged);
    connect(&m_stats, &Stats::ramUsageChanged, this, &StatsFigures::ramChanged);
    connect(&m_stats, &Stats::hdUsageChanged, this, &StatsFigures::hdChanged);
}

StatsFigures::~StatsFigures() = default;

void StatsFigures::setActive(bool active)
{
    if (active == isActive())
        return;
    // The use's kind follows showsPrograms at the moment of activation; dropping the handle
    // releases the sampler.
    if (active)
        m_use = m_stats.use(shows());
    else
        m_use.reset();
    Q_EMIT activeChanged();
}

void StatsFigures::setShowsPrograms(bool shows)
{
    if (shows == m_showsPrograms)
        return;
    m_showsPrograms = shows;
    // The new use before the old one goes, so that the figures' sampling carries on.
    if (m_use)
        m_use = m_stats.use(this->shows());
    Q_EMIT showsProgramsChanged();
}

Stats::Shows StatsFigures::shows() const
{
    return m_showsPrograms ? Stats::Shows::figuresAndPrograms : Stats::Shows::figures;
}

int StatsFigures::clamped(int percent)
{
    // E.g. 104 shows as 100 and -3 as 0.
    return std::clamp(percent, 0, 100);
}

int StatsFigures::cpu() const
{
    return clamped(m_stats.cpuLoading());
}

int StatsFigures::ram() const
{
    return clamped(m_stats.ramUsage().value);
}

int StatsFigures::hd() const
{
    return clamped(m_stats.hdUsage().value);
}

QString StatsFigures::ramLabel() const
{
    return m_stats.ramUsage().description;
}

QString StatsFigures::hdLabel() const
{
    return m_stats.hdUsage().description;
}

QAbstractItemModel* StatsFigures::apps() const
{
    return m_stats.appsModel();
}

} // namespace Brannox
