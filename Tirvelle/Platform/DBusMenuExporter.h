#pragma once

#include "Tirvelle/Platform/StatusMenu.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace Tirvelle {

/// A dbusmenu item's properties: (ia{sv}).
struct DBusMenuItem
{
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemList = QList<DBusMenuItem>;

/// The names of properties an item lost: (ias).
struct DBusMenuItemKeys
{
    int id = 0;
    QStringList properties;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

/// An item with its children, each a variant holding the same structure: (ia{sv}av).
struct DBusMenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

/// One event of EventGroup: (isvu).
struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

/// The tray menu as com.canonical.dbusmenu, for desktops that draw it themselves. Register it
/// on a connection with `QDBusConnection::ExportAllContents`; the item ids are the rows'
/// positions from 1 (0 is the root), and a new menu is a new layout revision.
class DBusMenuExporter : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString TextDirection READ textDirection CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath CONSTANT)

public:
    explicit DBusMenuExporter(QObject* parent = nullptr);

    void setMenu(const StatusMenu& menu);
    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    /// The properties a panel is given for a row, all of them.
    static QVariantMap properties(const StatusMenuRow& row);
    static QList<QStringList> shortcut(const QKeySequence& sequence);

    // QtDBus finds the types by the names spelled here: no aliases.
public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   Tirvelle::DBusMenuLayoutItem& layout);
    QList<Tirvelle::DBusMenuItem> GetGroupProperties(const QList<int>& ids,
                                                     const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<Tirvelle::DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<Tirvelle::DBusMenuItem>& updatedProps,
                                const QList<Tirvelle::DBusMenuItemKeys>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    QVariantMap itemProperties(int id, const QStringList& names) const;
    bool hasItem(int id) const { return id >= 0 && id <= m_menu.rows.size(); }

    StatusMenu m_menu;
    uint m_revision = 1;
};

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::DBusMenuItem)
Q_DECLARE_METATYPE(Tirvelle::DBusMenuItemKeys)
Q_DECLARE_METATYPE(Tirvelle::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(Tirvelle::DBusMenuEvent)
