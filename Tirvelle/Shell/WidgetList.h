#pragma once

#include "Tirvelle/Shell/WidgetsStorage.h"

#include <QAbstractListModel>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

/// The widgets on the desktop, in the order of loading and adding: the model the side panel,
/// the settings and the hot keys bind to. It owns the widget models, watches each one (a change
/// asks for a save, deletion is announced) and loads and saves the list through
/// `WidgetsStorage`.
///
/// Stored entries this build cannot make (an unknown kind, no "type") keep their place and are
/// written back as they were read; they are no rows. Loading makes one widget per event-loop
/// turn, so a quit is honoured at any point of it; a save meanwhile writes the widgets made so
/// far and the entries not yet reached as they were read.
class WidgetList : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        TypeRole = Qt::UserRole + 1, ///< the kind's stored type ("stopwatch")
        WidgetRole,                  ///< the model, a BaseWidget
        TitleRole,
        SizeRole, ///< the size type's stored text ("small")
    };
    Q_ENUM(Role)

    enum class LoadResult
    {
        nothing,    ///< no list, or none of its entries is a kind this build makes
        unreadable, ///< a list is stored but does not read; kept aside by the storage
        loading,    ///< widgetLoaded follows for each widget, then loadFinished
    };

    explicit WidgetList(WidgetsStorage& storage, QObject* parent = nullptr);
    ~WidgetList() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Brannox::BaseWidget*>& widgets() const { return m_widgets; }
    Brannox::BaseWidget* widget(int row) const { return m_widgets.value(row); }
    bool isLoading() const { return m_loading; }

    /// Reads the stored list and starts making its widgets.
    LoadResult load();
    /// Appends the widget and takes ownership of it.
    void append(Brannox::BaseWidget* widget);
    /// Drops the widget (deleted later) and its watch.
    void remove(Brannox::BaseWidget* widget);
    /// Drops every widget and every kept entry.
    void clear();

    /// Saves once changes have settled.
    void requestSave();
    /// Saves now and drops the waiting save. Nothing is written before `load()`: an empty
    /// list must not replace the stored one.
    void saveNow();

Q_SIGNALS:
    /// A stored widget was made during loading; it is already a row.
    void widgetLoaded(Brannox::BaseWidget* widget);
    void loadFinished();
    /// The widget's deleted flag was set; it is still a row.
    void widgetDeleted(Brannox::BaseWidget* widget);

private:
    /// One element of the list: a widget, or a stored entry (kept, or not made yet).
    struct Slot
    {
        Brannox::BaseWidget* widget = nullptr;
        QJsonObject stored;
    };

    void loadNext();
    void watch(Brannox::BaseWidget& widget);
    void unwatch(Brannox::BaseWidget* widget);
    void rowChanged(Brannox::BaseWidget* widget);
    QList<WidgetsStorage::Slot> storedSlots() const;

    WidgetsStorage& m_storage;
    QList<Slot> m_slots;
    QList<Brannox::BaseWidget*> m_widgets;
    QHash<Brannox::BaseWidget*, QList<QMetaObject::Connection>> m_watches;
    qsizetype m_nextToLoad = 0;
    bool m_loading = false;
    bool m_loadStarted = false;
};

} // namespace Tirvelle
