/*
 * Keeps the state for reordering a grid by dragging one cell. While no drag runs, setFrame records
 * each visible cell's frame by its list position. The first dragChanged for an entry takes a
 * snapshot of the model's list and finds the entry's position in it. Each later new position found
 * through index rebuilds the shown order from that snapshot. dragEnded returns the last shown
 * order and clears the drag state, but the recorded frames stay.
 */
#include "Brannox/Apps/DraggingManager.h"

namespace Brannox {

DraggingManager::DraggingManager(QObject* parent)
    : QObject(parent)
{}

void DraggingManager::setFrame(const QRectF& frame, int index)
{
    // During a drag the positions stay as they were when it started.
    if (m_draggedEntry)
        return;
    // A frame must overlap the visible area, start right of x = 0 and not above y = 0. Otherwise
    // the frame stored for that position is dropped, so a cell scrolled out of view is no drop
    // target.
    if (frame.intersects(m_visibleFrame) && frame.left() > 0 && frame.top() >= 0)
        m_frames.insert(index, frame);
    else
        m_frames.remove(index);
}

std::optional<int> DraggingManager::index(const QPointF& point) const
{
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        // The visible area may have moved since this frame was recorded, so the point lying inside
        // the frame is not enough on its own.
        if (it.value().contains(point))
            return it.value().intersects(m_visibleFrame) ? std::optional<int>(it.key())
                                                         : std::nullopt;
    }
    return std::nullopt;
}

int DraggingManager::indexAt(const QPointF& point) const
{
    return index(point).value_or(-1);
}

void DraggingManager::dragChanged(const QString& entry, const QStringList& originalEntries,
                                  const QPointF& location)
{
    // setInitialEntries must run first, because setDraggedEntry looks the entry up in the new
    // snapshot.
    if (!m_draggedEntry || *m_draggedEntry != entry) {
        setInitialEntries(originalEntries);
        setDraggedEntry(entry);
    }
    const std::optional<int> target = index(location);
    if (!target || m_draggedToIndex == target)
        return;
    // Someone else may have changed the list since the drag started: no position outside the
    // list being reordered is ever used.
    if (*target < originalEntries.size() && *target < m_initialEntries.size())
        setDraggedToIndex(target);
}

QVariant DraggingManager::dragEnded()
{
    QVariant order;
    if (m_entries)
        order = *m_entries;
    setEntries(std::nullopt);
    setDraggedEntry(std::nullopt);
    setDraggedToIndex(std::nullopt);
    return order;
}

void DraggingManager::setInitialEntries(QStringList entries)
{
    m_initialEntries = std::move(entries);
    setEntries(m_initialEntries);
}

void DraggingManager::setDraggedEntry(std::optional<QString> entry)
{
    m_draggedEntry = std::move(entry);
    std::optional<int> index;
    if (m_draggedEntry) {
        const qsizetype found = m_initialEntries.indexOf(*m_draggedEntry);
        if (found >= 0)
            index = int(found);
    }
    m_draggedEntryInitialIndex = index;
    Q_EMIT draggedEntryChanged();
}

void DraggingManager::setDraggedToIndex(std::optional<int> index)
{
    m_draggedToIndex = index;
    updateEntries();
}

void DraggingManager::setEntries(std::optional<QStringList> entries)
{
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
}

void DraggingManager::updateEntries()
{
    // If the dragged entry is not in the snapshot, it has no initial index. The shown order then
    // stays the snapshot as it is.
    if (!m_draggedToIndex || !m_draggedEntryInitialIndex || !m_draggedEntry)
        return;
    // The order is rebuilt from the snapshot each time, never from the last shown order. With [a,
    // b, c] and a dragged to 2, removing gives [b, c] and inserting gives [b, c, a].
    QStringList entries = m_initialEntries;
    entries.removeAt(*m_draggedEntryInitialIndex);
    entries.insert(*m_draggedToIndex, *m_draggedEntry);
    setEntries(std::move(entries));
}

} // namespace Brannox
