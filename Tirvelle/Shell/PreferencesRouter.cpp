/*
 * Keeps the list of visited settings pages and a position in it. setHistory and setIndex are the
 * only writers; each emits its own signal and then changed, with no check for an unchanged value,
 * so the QML properties are read again after every step.
 */
#include "Tirvelle/Shell/PreferencesRouter.h"

namespace Tirvelle {

void PreferencesRouter::setHistory(const QList<Entry>& history)
{
    m_history = history;
    Q_EMIT historyChanged();
    Q_EMIT changed();
}

void PreferencesRouter::setIndex(int index)
{
    m_index = index;
    Q_EMIT indexChanged();
    Q_EMIT changed();
}

PreferencesRouter::Entry PreferencesRouter::currentTab() const
{
    if (!isInHistory(m_index))
        return std::nullopt;
    return m_history.at(m_index);
}

bool PreferencesRouter::canGoBack() const
{
    return isInHistory(m_index - 1);
}

bool PreferencesRouter::canGoForward() const
{
    return isInHistory(m_index + 1);
}

// Example: with history [a, b, c] at index 0, navigate(d) first cuts the list to [a], then appends
// to make [a, d] and moves to index 1; changed fires after each of the three steps.
void PreferencesRouter::navigate(Entry entry)
{
    if (entry == currentTab())
        return;
    if (isInHistory(m_index + 1))
        setHistory(m_history.first(m_index + 1));
    setHistory(m_history + QList<Entry>{entry});
    setIndex(m_index + 1);
}

void PreferencesRouter::goBack()
{
    if (canGoBack())
        setIndex(m_index - 1);
}

void PreferencesRouter::goForward()
{
    if (canGoForward())
        setIndex(m_index + 1);
}

QString PreferencesRouter::currentTabName() const
{
    const Entry tab = currentTab();
    return tab ? Brannox::toRaw(*tab) : QString();
}

void PreferencesRouter::navigateTo(const QString& tab)
{
    navigate(Brannox::fromRaw<PreferenceTab>(tab));
}

} // namespace Tirvelle
