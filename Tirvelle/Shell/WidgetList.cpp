/*
 * Keeps the desktop's widgets as a Qt list model over two lists: m_slots holds every stored
 * element in order, each either a made widget or its raw entry, and m_widgets holds only the made
 * widgets, which are the rows. load reads the stored list into slots and schedules loadNext, which
 * makes one widget per event-loop turn and inserts it at the row counting the widgets in earlier
 * slots. Each made or appended widget is watched, so a change queues a save and refreshes its row.
 * Saves write storedSlots, so unmade entries keep their place.
 */
#include "Tirvelle/Shell/WidgetList.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace Tirvelle {

WidgetList::WidgetList(WidgetsStorage& storage, QObject* parent)
    : QAbstractListModel(parent)
    , m_storage(storage)
{}

WidgetList::~WidgetList()
{
    // Only the connections are cut here; the widgets were given this object as parent, so QObject
    // deletes them with it.
    for (Brannox::BaseWidget* widget : std::as_const(m_widgets))
        unwatch(widget);
}

int WidgetList::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_widgets.size());
}

QVariant WidgetList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Brannox::BaseWidget* widget = m_widgets.at(index.row());
    switch (role) {
    case TypeRole: {
        // The type comes from the registry's kind for the widget's class, not from the stored
        // entry; an unregistered class gives an empty string.
        const auto kind = Brannox::WidgetRegistry::kindOf(*widget);
        return kind ? kind->type : QString();
    }
    case WidgetRole:
        return QVariant::fromValue(const_cast<Brannox::BaseWidget*>(widget));
    case Qt::DisplayRole:
    case TitleRole:
        return widget->title();
    case SizeRole:
        return widget->sizeTypeText();
    default:
        return {};
    }
}

QHash<int, QByteArray> WidgetList::roleNames() const
{
    return {{TypeRole, "type"}, {WidgetRole, "widget"}, {TitleRole, "title"}, {SizeRole, "size"}};
}

WidgetList::LoadResult WidgetList::load()
{
    m_loadStarted = true;
    // Every entry becomes a slot, known or not, so entries this build cannot make are written back
    // by later saves in their place.
    const WidgetsStorage::StoredList stored = m_storage.readList();
    if (stored.status == WidgetsStorage::StoredList::Status::unreadable)
        return LoadResult::unreadable;
    bool anyKnown = false;
    for (const QJsonObject& entry : stored.entries) {
        m_slots.append(Slot{nullptr, entry});
        anyKnown = anyKnown || WidgetsStorage::isKnownEntry(entry);
    }
    // Nothing is scheduled and loadFinished is not emitted, but the slots still hold the entries,
    // and m_loadStarted is set, so a save writes them back.
    if (!anyKnown)
        return LoadResult::nothing;
    m_loading = true;
    m_nextToLoad = 0;
    // Deferred with a zero timer, so no widget is made before load returns.
    QTimer::singleShot(0, this, &WidgetList::loadNext);
    return LoadResult::loading;
}

void WidgetList::loadNext()
{
    // One widget per turn; the entries this build keeps as they are cost nothing to pass.
    for (; m_nextToLoad < m_slots.size(); ++m_nextToLoad) {
        Slot& slot = m_slots[m_nextToLoad];
        if (slot.widget)
            continue;
        auto made = WidgetsStorage::makeWidget(slot.stored);
        // An entry makeWidget cannot turn into a widget stays a raw slot and is passed over in the
        // same turn, at no cost.
        if (!made)
            continue;
        // The row is the number of widgets in earlier slots; for slots [widget, unknown entry,
        // this one] it is 1.
        const int row = int(std::count_if(m_slots.begin(), m_slots.begin() + m_nextToLoad,
                                          [](const Slot& s) { return s.widget != nullptr; }));
        Brannox::BaseWidget* widget = made.release();
        widget->setParent(this);
        beginInsertRows({}, row, row);
        // The stored object is dropped: from now on the widget itself is what gets saved.
        m_slots[m_nextToLoad] = Slot{widget, {}};
        m_widgets.insert(row, widget);
        endInsertRows();
        watch(*widget);
        // Advanced by hand because the return below skips the loop's own increment.
        ++m_nextToLoad;
        Q_EMIT widgetLoaded(widget);
        QTimer::singleShot(0, this, &WidgetList::loadNext);
        return;
    }
    // Reached once the cursor passes the last slot, whether the last turn made a widget or not.
    m_loading = false;
    Q_EMIT loadFinished();
}

void WidgetList::append(Brannox::BaseWidget* widget)
{
    // A widget already in the list is not added again, so it can never be two rows.
    if (m_widgets.contains(widget))
        return;
    widget->setParent(this);
    const int row = int(m_widgets.size());
    beginInsertRows({}, row, row);
    // Appended widgets go after every slot, entries not yet loaded included, so they are saved
    // last.
    m_slots.append(Slot{widget, {}});
    m_widgets.append(widget);
    endInsertRows();
    watch(*widget);
}

void WidgetList::remove(Brannox::BaseWidget* widget)
{
    const int row = int(m_widgets.indexOf(widget));
    if (row < 0)
        return;
    unwatch(widget);
    const auto slot = std::find_if(m_slots.begin(), m_slots.end(),
                                   [widget](const Slot& s) { return s.widget == widget; });
    // A removed slot before the load cursor shifts the later slots down, so the cursor steps back
    // too; with cursor 3 and slot 1 removed, it becomes 2 and still points at the same entry.
    if (slot - m_slots.begin() < m_nextToLoad)
        --m_nextToLoad;
    beginRemoveRows({}, row, row);
    m_widgets.removeAt(row);
    m_slots.erase(slot);
    endRemoveRows();
    // The widget is deleted on a later event-loop pass rather than at once.
    widget->deleteLater();
}

void WidgetList::clear()
{
    beginResetModel();
    for (Brannox::BaseWidget* widget : std::as_const(m_widgets)) {
        unwatch(widget);
        widget->deleteLater();
    }
    m_widgets.clear();
    m_slots.clear();
    // With the slots gone, a loadNext still scheduled finds none, clears m_loading and emits
    // loadFinished.
    m_nextToLoad = 0;
    endResetModel();
}

void WidgetList::watch(Brannox::BaseWidget& widget)
{
    // The guarded pointer lets each lambda, the queued one above all, notice a widget destroyed
    // before it runs.
    QPointer<Brannox::BaseWidget> guarded(&widget);
    // The four connections are stored per widget so unwatch can cut exactly these and leave any
    // others alone.
    m_watches.insert(&widget, {connect(&widget, &Brannox::BaseWidget::isDeletedChanged, this,
                                       [this, guarded] {
                                           if (guarded && guarded->isDeleted())
                                               Q_EMIT widgetDeleted(guarded);
                                       }),
                               // After the change is stored, on the next pass of the loop.
                               connect(
                                   &widget, &Brannox::BaseWidget::changed, this,
                                   [this, guarded] {
                                       // A widget whose deleted flag is set asks for no save.
                                       if (guarded && !guarded->isDeleted())
                                           requestSave();
                                   },
                                   Qt::QueuedConnection),
                               connect(&widget, &Brannox::BaseWidget::changed, this,
                                       [this, guarded] { rowChanged(guarded); }),
                               connect(&widget, &Brannox::BaseWidget::windowChanged, this,
                                       [this, guarded] { rowChanged(guarded); })});
}

void WidgetList::unwatch(Brannox::BaseWidget* widget)
{
    // take removes the entry, so a second unwatch of the same widget disconnects nothing.
    for (const auto& connection : m_watches.take(widget))
        disconnect(connection);
}

void WidgetList::rowChanged(Brannox::BaseWidget* widget)
{
    // The widget may be null through its guard or no longer a row; then no row is refreshed.
    const int row = int(m_widgets.indexOf(widget));
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {TitleRole, SizeRole, Qt::DisplayRole});
}

QList<WidgetsStorage::Slot> WidgetList::storedSlots() const
{
    QList<WidgetsStorage::Slot> slots;
    for (const Slot& slot : m_slots) {
        // Made widgets go out as guarded pointers, unmade entries as their stored objects, in slot
        // order.
        if (slot.widget)
            slots.append(QPointer<Brannox::BaseWidget>(slot.widget));
        else
            slots.append(slot.stored);
    }
    return slots;
}

void WidgetList::requestSave()
{
    m_storage.scheduleSaveSlots(storedSlots());
}

void WidgetList::saveNow()
{
    if (!m_loadStarted)
        return;
    m_storage.saveSlots(storedSlots());
    // The pending save is dropped once this write has happened, since it would only write the same
    // state again.
    m_storage.cancelPendingSave();
}

} // namespace Tirvelle
