/*
 * Publishes the application's status menu over D-Bus in the dbusmenu layout. Root item 0 holds the
 * menu rows as children, and ids 1 to n map to `rows[id - 1]`. The streaming operators marshal the
 * item, property, layout and event structures, and the constructor registers them with QtDBus.
 * `setMenu()` replaces the menu and bumps a revision that `GetLayout` returns and `LayoutUpdated`
 * announces, so the panel knows to fetch again. Property maps are built from each row on demand,
 * and clicks come back through `Event` and `EventGroup` to run the row's action.
 */
#include "Tirvelle/Platform/DBusMenuExporter.h"

#include <QBuffer>
#include <QDBusMetaType>
#include <QGuiApplication>
#include <QImage>

namespace Tirvelle {

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys)
{
    argument.beginStructure();
    argument << keys.id << keys.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys)
{
    argument.beginStructure();
    argument >> keys.id >> keys.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // Children go as an array of variants, each wrapping a nested layout item, so the layout can
    // nest to any depth on the wire.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    // Cleared first, so decoding into a reused item does not append to its old children.
    item.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Each child arrives as a variant holding a raw QDBusArgument and is decoded recursively
        // by `qdbus_cast`.
        item.children.append(
            qdbus_cast<DBusMenuLayoutItem>(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

DBusMenuExporter::DBusMenuExporter(QObject* parent)
    : QObject(parent)
{
    qDBusRegisterMetaType<DBusMenuItem>();
    qDBusRegisterMetaType<DBusMenuItemList>();
    qDBusRegisterMetaType<DBusMenuItemKeys>();
    qDBusRegisterMetaType<DBusMenuItemKeysList>();
    qDBusRegisterMetaType<DBusMenuLayoutItem>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
    // The shortcut property's type, a list of key lists, also has to be registered to be sent
    // inside a variant.
    qDBusRegisterMetaType<QList<QStringList>>();
}

void DBusMenuExporter::setMenu(const StatusMenu& menu)
{
    m_menu = menu;
    // Every call bumps the revision, even when the new menu equals the old one. The parent 0 tells
    // clients that the whole tree changed.
    ++m_revision;
    Q_EMIT LayoutUpdated(m_revision, 0);
}

QString DBusMenuExporter::textDirection() const
{
    // dbusmenu's text-direction property takes "ltr" or "rtl".
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

QList<QStringList> DBusMenuExporter::shortcut(const QKeySequence& sequence)
{
    QList<QStringList> result;
    // One key list per chord, with modifiers always in the order Super, Control, Alt, Shift. For
    // example, Ctrl+Shift+S gives [["Control", "Shift", "S"]].
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        QStringList keys;
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (modifiers & Qt::MetaModifier)
            keys << QStringLiteral("Super");
        if (modifiers & Qt::ControlModifier)
            keys << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier)
            keys << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier)
            keys << QStringLiteral("Shift");
        // Only the key itself is turned into portable text, so no modifier appears in it a second
        // time.
        QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        // The names panels read as keys (GDK's), where Qt's text is a symbol.
        if (key == QLatin1String("+"))
            key = QStringLiteral("plus");
        else if (key == QLatin1String("-"))
            key = QStringLiteral("minus");
        keys << key;
        result.append(keys);
    }
    return result;
}

QVariantMap DBusMenuExporter::properties(const StatusMenuRow& row)
{
    QVariantMap properties;
    // A separator carries only its type; no label, icon or shortcut is sent.
    if (row.isSeparator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    // An underscore marks the access key in dbusmenu labels; ours have none.
    QString label = row.title;
    // Doubling each underscore makes it literal, so "my_file" shows as written instead of marking
    // 'f' as an access key.
    properties.insert(QStringLiteral("label"), label.replace(QLatin1Char('_'), "__"));
    if (!row.iconName.isEmpty())
        properties.insert(QStringLiteral("icon-name"), row.iconName);
    // The panel draws the theme icon uncoloured: a tinted one goes as its picture.
    if (row.isTinted && !row.icon.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The icon goes as PNG bytes of its 16×16 pixmap.
        row.icon.pixmap(16, 16).toImage().save(&buffer, "PNG");
        properties.insert(QStringLiteral("icon-data"), png);
    }
    if (!row.shortcut.isEmpty())
        properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcut(row.shortcut)));
    return properties;
}

QVariantMap DBusMenuExporter::itemProperties(int id, const QStringList& names) const
{
    QVariantMap all;
    // The root has no row; it only tells the panel that its children form a submenu.
    if (id == 0)
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else
        all = properties(m_menu.rows.at(id - 1));
    // An empty list of names asks for every property.
    if (names.isEmpty())
        return all;
    QVariantMap wanted;
    for (const QString& name : names) {
        // Names the item lacks are left out rather than sent empty.
        if (const auto it = all.constFind(name); it != all.constEnd())
            wanted.insert(name, *it);
    }
    return wanted;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayoutItem& layout)
{
    // An unknown parent falls back to the root rather than failing the call.
    if (!hasItem(parentId))
        parentId = 0;
    layout = {parentId, itemProperties(parentId, propertyNames), {}};
    // Only the root has children. A recursion depth of 0 asks for the item alone, while any other
    // value, including -1, lists every row one level deep.
    if (parentId == 0 && recursionDepth != 0) {
        for (int id = 1; id <= m_menu.rows.size(); ++id)
            layout.children.append({id, itemProperties(id, propertyNames), {}});
    }
    // The revision lets the panel match this layout against later `LayoutUpdated` signals.
    return m_revision;
}

QList<DBusMenuItem> DBusMenuExporter::GetGroupProperties(const QList<int>& ids,
                                                         const QStringList& propertyNames)
{
    DBusMenuItemList items;
    // Unknown ids are skipped without error; the reply lists the known items in the order asked.
    for (const int id : ids) {
        if (hasItem(id))
            items.append({id, itemProperties(id, propertyNames)});
    }
    return items;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name)
{
    // An unknown id or property name gives an empty variant.
    return QDBusVariant(hasItem(id) ? itemProperties(id, {}).value(name) : QVariant());
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    // Only clicks act; any other event id, and any id outside the rows, including the root 0, is
    // ignored.
    if (eventId != QLatin1String("clicked") || id < 1 || id > m_menu.rows.size())
        return;
    // Copied: the action may hand over a new menu.
    const StatusMenuRow row = m_menu.rows.at(id - 1);
    // A separator never runs an action, even if one is set.
    if (!row.isSeparator && row.action)
        row.action();
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events)
{
    // Ids that `hasItem` rejects are returned as the error list; the others are handled one by
    // one, in order.
    QList<int> idErrors;
    for (const DBusMenuEvent& event : events) {
        if (hasItem(event.id))
            Event(event.id, event.eventId, event.data, event.timestamp);
        else
            idErrors.append(event.id);
    }
    return idErrors;
}

bool DBusMenuExporter::AboutToShow(int)
{
    // False tells the panel that no layout refresh is needed before showing; changes arrive
    // through `LayoutUpdated` instead.
    return false;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    for (const int id : ids) {
        if (!hasItem(id))
            idErrors.append(id);
    }
    // No item needs updating, so the list of updated ids is always empty; only unknown ids are
    // reported.
    return {};
}

} // namespace Tirvelle
