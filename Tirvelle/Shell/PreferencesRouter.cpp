#include "Tirvelle/Shell/PreferencesRouter.h"

namespace Tirvelle {

void PreferencesRouter::setHistory(const QList<Entry>& history)
{
    m_history = history;
    Q_EMIT historyChanged();
}

void PreferencesRouter::setIndex(int index)
{
    m_index = index;
    Q_EMIT indexChanged();
}

PreferencesRouter::Entry PreferencesRouter::currentTab() const
{
    if (m_index < 0 || m_index >= m_history.size())
        return std::nullopt;
    return m_history.at(m_index);
}

} // namespace Tirvelle
