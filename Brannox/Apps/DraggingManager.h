#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Brannox {

/// The reordering of a grid by dragging one of its cells: the cells' frames recorded while
/// idle (frozen during a drag, keyed by list position), the list as it was when the drag
/// started, and the order shown while the pointer moves, computed afresh from that list at
/// each new position. Entries are identities (an apps widget's desktop file IDs). Main thread.
class DraggingManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The order shown while a drag is under way; empty otherwise (`isDragging` tells).
    Q_PROPERTY(QStringList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY entriesChanged)
    Q_PROPERTY(
        int draggedEntryInitialIndex READ draggedEntryInitialIndexOrNone NOTIFY draggedEntryChanged)
    Q_PROPERTY(QString coordinateSpaceID READ coordinateSpaceID CONSTANT)

public:
    explicit DraggingManager(QObject* parent = nullptr);

    QStringList entries() const { return m_entries.value_or(QStringList()); }
    bool isDragging() const { return m_entries.has_value(); }
    std::optional<int> draggedEntryInitialIndex() const { return m_draggedEntryInitialIndex; }
    int draggedEntryInitialIndexOrNone() const { return m_draggedEntryInitialIndex.value_or(-1); }
    std::optional<int> draggedToIndex() const { return m_draggedToIndex; }
    std::optional<QString> draggedEntry() const { return m_draggedEntry; }
    QString coordinateSpaceID() const { return m_coordinateSpaceID.toString(QUuid::WithoutBraces); }

    /// The scroll view's visible area in its own coordinates; layout, no redraw.
    Q_INVOKABLE void setVisibleFrame(const QRectF& frame) { m_visibleFrame = frame; }
    QRectF visibleFrame() const { return m_visibleFrame; }
    /// Records the frame of the cell at a list position while no drag is under way: only a
    /// frame that is (partly) visible, right of the left edge and not above the top.
    Q_INVOKABLE void setFrame(const QRectF& frame, int index);
    /// The list position whose recorded (visible) frame holds a point; -1 for none.
    Q_INVOKABLE int indexAt(const QPointF& point) const;
    std::optional<int> index(const QPointF& point) const;
    const QHash<int, QRectF>& framesOfEntries() const { return m_frames; }

    /// A movement of the drag of `entry` to `location`, over the list `originalEntries` as the
    /// model has it now: the first movement starts the drag.
    Q_INVOKABLE void dragChanged(const QString& entry, const QStringList& originalEntries,
                                 const QPointF& location);
    /// The drag ended: the order to write into the model (undefined when none was shown), and
    /// the manager back to idle.
    Q_INVOKABLE QVariant dragEnded();

Q_SIGNALS:
    void entriesChanged();
    void draggedEntryChanged();

private:
    void setInitialEntries(QStringList entries);
    void setDraggedEntry(std::optional<QString> entry);
    void setDraggedToIndex(std::optional<int> index);
    void setEntries(std::optional<QStringList> entries);
    void updateEntries();

    QUuid m_coordinateSpaceID = QUuid::createUuid();
    QRectF m_visibleFrame;
    QHash<int, QRectF> m_frames;
    QStringList m_initialEntries;
    std::optional<QStringList> m_entries;
    std::optional<QString> m_draggedEntry;
    std::optional<int> m_draggedEntryInitialIndex;
    std::optional<int> m_draggedToIndex;
};

} // namespace Brannox
