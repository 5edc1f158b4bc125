#pragma once

#include <QList>

#include <optional>

namespace Brannox {

/// The items a media view has shown: newest first, at most `limit`, with the one on screen
/// (`index`). Each entry has a number of its own, so an item fetched again is a new entry.
/// After `sourceChanged()` the next item added is shown wherever the index stood. (The fetch
/// kept ahead is the sequence's: it drops it on a source change.)
template<typename Item>
class MediaHistory
{
public:
    static constexpr qsizetype limit = 50;

    const QList<Item>& items() const { return m_items; }
    int index() const { return m_index; }
    int count() const { return int(m_items.size()); }
    std::optional<Item> current() const
    {
        if (m_index >= 0 && m_index < m_items.size())
            return m_items.at(m_index);
        return std::nullopt;
    }
    /// The current entry's number; 0 without a current item.
    quint64 currentEntry() const
    {
        return m_index >= 0 && m_index < m_entries.size() ? m_entries.at(m_index) : 0;
    }

    void sourceChanged() { m_showsNewest = true; }

    /// A fetched item. From a source of several items it becomes the newest (the oldest
    /// beyond the limit drop out) and the index stays where it stands, unless the source
    /// changed since the last one; from a single-item source it replaces everything and is
    /// shown (an index left above 0 would point past it and show nothing for good).
    void add(const Item& item, bool multipleItems)
    {
        if (multipleItems) {
            m_items.prepend(item);
            m_entries.prepend(m_nextEntry++);
            if (m_items.size() > limit) {
                m_items.remove(limit, m_items.size() - limit);
                m_entries.remove(limit, m_entries.size() - limit);
            }
            if (m_showsNewest)
                m_index = 0;
        } else {
            m_items = {item};
            m_entries = {m_nextEntry++};
            m_index = 0;
        }
        m_showsNewest = false;
    }

    /// -1 shows nothing for a while (a replay).
    void setIndex(int index) { m_index = index; }
    bool hasNewer() const { return m_index > 0; }
    bool hasOlder() const { return m_index + 1 < m_items.size(); }

private:
    QList<Item> m_items;
    QList<quint64> m_entries;
    quint64 m_nextEntry = 1;
    int m_index = 0;
    bool m_showsNewest = false;
};

} // namespace Brannox
