#pragma once

#include "Tirvelle/Shell/PreferenceTab.h"

#include <QList>
#include <QObject>

#include <optional>

namespace Tirvelle {

/// Which settings page the window shows: the pages visited since it was last opened and the
/// position of the shown one. An entry may be empty (no page).
class PreferencesRouter : public QObject
{
    Q_OBJECT

public:
    using Entry = std::optional<PreferenceTab>;

    using QObject::QObject;

    const QList<Entry>& history() const { return m_history; }
    void setHistory(const QList<Entry>& history);
    int index() const { return m_index; }
    void setIndex(int index);

    /// The entry at `index`, none when `index` lies outside the history.
    Entry currentTab() const;

Q_SIGNALS:
    void historyChanged();
    void indexChanged();

private:
    QList<Entry> m_history;
    int m_index = 0;
};

} // namespace Tirvelle
