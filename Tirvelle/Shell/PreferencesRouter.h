#pragma once

#include "Tirvelle/Shell/PreferenceTab.h"

#include <QList>
#include <QObject>

#include <optional>

namespace Tirvelle {

/// Which settings page the window shows: the pages visited since it was last opened and the
/// position of the shown one, walked like a browser's history. An entry may be empty (no page).
class PreferencesRouter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentTab READ currentTabName NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)

public:
    using Entry = std::optional<PreferenceTab>;

    using QObject::QObject;

    const QList<Entry>& history() const { return m_history; }
    void setHistory(const QList<Entry>& history);
    int index() const { return m_index; }
    void setIndex(int index);

    /// The entry at `index`, none when `index` lies outside the history.
    Entry currentTab() const;
    bool canGoBack() const;
    bool canGoForward() const;

    /// Makes `entry` current: nothing happens when it already is; otherwise the entries after
    /// the current one are dropped and `entry` is appended.
    void navigate(Entry entry);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();

    /// For QML: the raw value of the current tab, empty for none; an unknown name navigates to
    /// the empty entry.
    QString currentTabName() const;
    Q_INVOKABLE void navigateTo(const QString& tab);

Q_SIGNALS:
    void historyChanged();
    void indexChanged();
    /// After any change of the history or the index.
    void changed();

private:
    bool isInHistory(int index) const { return index >= 0 && index < m_history.size(); }

    QList<Entry> m_history;
    int m_index = 0;
};

} // namespace Tirvelle
