/*
 * Drives the tray's D-Bus menu and status item the way a desktop panel would: each test registers
 * a DBusMenuExporter or StatusNotifierItem on the session bus connection, then calls it through a
 * second, separately named connection, so every request really crosses the bus and goes through
 * D-Bus marshalling. The call helper addresses the server's unique name held in m_service, so
 * initTestCase must run first to set that name and open the client connection. Each test
 * unregisters its object through a scope guard, which lets the next test register on the same path
 * again.
 */
#include "Tirvelle/Platform/DBusMenuExporter.h"
#include "Tirvelle/Platform/StatusNotifierItem.h"
#include "tests/Support/TestMain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>

using namespace Tirvelle;

namespace {

// The exporter is registered at this path, and the status item test expects it back as the item's
// Menu property.
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

// A 16 by 16 icon of one colour, so any pixel shows how the colour channels are laid out on the
// bus.
QIcon solidIcon(QRgb color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return QIcon(QPixmap::fromImage(image));
}

// Every row built here gets the list-add icon, which the layout test reads back as icon-name.
StatusMenuRow row(const QString& title, std::function<void()> action = {})
{
    return StatusMenuRow{
        .title = title, .iconName = QStringLiteral("list-add"), .action = std::move(action)};
}

} // namespace

/// The exported menu read and clicked from a second bus connection, as a panel does.
class StatusMenuExportTest : public QObject
{
    Q_OBJECT

    QDBusConnection m_client{QStringLiteral("none")};
    // Unique bus name of the serving connection, set in initTestCase; every call addresses it.
    QString m_service;

    QDBusMessage call(const QString& method, const QVariantList& arguments,
                      const QString& path = kMenuPath, const QString& interface = kMenuInterface)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_service, path, interface, method);
        message.setArguments(arguments);
        // The menu answers from this thread: the call waits in an event loop.
        return m_client.call(message, QDBus::BlockWithGui);
    }

    /// (label or "-") per row of the layout as the bus returned it.
    DBusMenuLayoutItem layout()
    {
        // Arguments are parent id 0 (the root), depth -1 for all levels and an empty name list for
        // all properties; the reply is (revision, layout), hence value(1).
        const QDBusMessage reply = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        // QCOMPARE returns from the enclosing function on failure, which a function returning a
        // layout cannot do, so it runs inside a void lambda.
        [&] { QCOMPARE(reply.type(), QDBusMessage::ReplyMessage); }();
        return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDBusConnection server = QDBusConnection::sessionBus();
        QVERIFY2(server.isConnected(), "needs a session bus (dbus-run-session)");
        m_service = server.baseService();
        // A second connection rather than sessionBus() itself, so calls leave the serving
        // connection and come back over the bus.
        m_client =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel"));
        QVERIFY(m_client.isConnected());
    }

    void theLayoutHasTheRowsInOrder()
    {
        DBusMenuExporter exporter;
        StatusMenu menu;
        // Ids follow row order from 1, with the root as 0: Quit, the fourth row, gets id 4, which
        // the group query below relies on.
        menu.rows = {row("Add Widgets"), row("Hide_Widgets"), StatusMenuRow::separator(),
                     row("Quit")};
        // Alt plus Meta is expected back as Super, Alt, T: Meta goes out as Super and is listed
        // before Alt.
        menu.rows[1].shortcut = QKeySequence(Qt::AltModifier | Qt::MetaModifier | Qt::Key_T);
        menu.rows[3].shortcut = QKeySequence(Qt::ControlModifier | Qt::Key_Q);
        exporter.setMenu(menu);
        QVERIFY(QDBusConnection::sessionBus().registerObject(kMenuPath, &exporter,
                                                             QDBusConnection::ExportAllContents));
        auto cleanup =
            qScopeGuard([] { QDBusConnection::sessionBus().unregisterObject(kMenuPath); });

        const DBusMenuLayoutItem root = layout();
        QCOMPARE(root.id, 0);
        QCOMPARE(root.properties.value("children-display").toString(), "submenu");
        QCOMPARE(root.children.size(), 4);
        QCOMPARE(root.children[0].id, 1);
        QCOMPARE(root.children[0].properties.value("label").toString(), "Add Widgets");
        QCOMPARE(root.children[0].properties.value("icon-name").toString(), "list-add");
        // An underscore alone would mark an access key.
        QCOMPARE(root.children[1].properties.value("label").toString(), "Hide__Widgets");
        QCOMPARE(root.children[2].properties.value("type").toString(), "separator");
        // A separator carries its type and no label.
        QVERIFY(!root.children[2].properties.contains("label"));

        const auto shortcut = [](const QVariant& value) {
            return qdbus_cast<QList<QStringList>>(value.value<QDBusArgument>());
        };
        QCOMPARE(shortcut(root.children[1].properties.value("shortcut")),
                 QList<QStringList>({{"Super", "Alt", "T"}}));
        QCOMPARE(shortcut(root.children[3].properties.value("shortcut")),
                 QList<QStringList>({{"Control", "Q"}}));
        // A row without a shortcut has no shortcut property at all, not an empty list.
        QVERIFY(!root.children[0].properties.contains("shortcut"));

        // Asked for some properties only, the rows carry only those.
        const QDBusMessage labelsOnly =
            call(QStringLiteral("GetLayout"), {0, -1, QStringList({"label"})});
        const auto labelled = qdbus_cast<DBusMenuLayoutItem>(labelsOnly.arguments().value(1));
        // Quit's row carries exactly the label: no icon-name, type or shortcut slips in.
        QCOMPARE(labelled.children[3].properties,
                 QVariantMap({{QStringLiteral("label"), QStringLiteral("Quit")}}));

        // Id 9 matches no row, so only id 4 comes back, and the call does not fail.
        const QDBusMessage group =
            call(QStringLiteral("GetGroupProperties"),
                 {QVariant::fromValue(QList<int>({4, 9})), QStringList({"label"})});
        const auto items = qdbus_cast<DBusMenuItemList>(group.arguments().value(0));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].id, 4);
        QCOMPARE(items[0].properties.value("label").toString(), "Quit");

        const QDBusMessage version = call(QStringLiteral("Get"), {kMenuInterface, "Version"},
                                          kMenuPath, "org.freedesktop.DBus.Properties");
        // The dbusmenu Version property, read through the standard Properties interface, must be
        // 3.
        QCOMPARE(version.arguments().value(0).value<QDBusVariant>().variant().toUInt(), 3u);
    }

    void aClickRunsItsRow()
    {
        DBusMenuExporter exporter;
        QStringList ran;
        StatusMenu menu;
        menu.rows = {row("One", [&] { ran << "One"; }), StatusMenuRow::separator(),
                     row("Two", [&] { ran << "Two"; })};
        exporter.setMenu(menu);
        QVERIFY(QDBusConnection::sessionBus().registerObject(kMenuPath, &exporter,
                                                             QDBusConnection::ExportAllContents));
        auto cleanup =
            qScopeGuard([] { QDBusConnection::sessionBus().unregisterObject(kMenuPath); });

        // Each Event is (id, kind, data, timestamp); only the reply type is checked, so unknown
        // ids and separators must still get a normal reply.
        const auto event = [&](int id, const QString& kind) {
            const QDBusMessage reply =
                call(QStringLiteral("Event"),
                     {id, kind, QVariant::fromValue(QDBusVariant(0)), QVariant::fromValue(0u)});
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        };
        // With rows One, separator, Two as ids 1 to 3: clicking 3 runs Two, hovering 1 runs
        // nothing, clicking the separator's id 2 runs nothing and id 7 matches no row.
        event(3, "clicked");
        event(1, "hovered");
        event(2, "clicked");
        event(7, "clicked");
        QCOMPARE(ran, QStringList({"Two"}));

        DBusMenuEventList events;
        events.append({1, QStringLiteral("clicked"), QDBusVariant(0), 0});
        events.append({12, QStringLiteral("clicked"), QDBusVariant(0), 0});
        // EventGroup runs the click on id 1 and replies with the ids it could not find, here only
        // 12.
        const QDBusMessage group =
            call(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
        QVERIFY2(group.type() == QDBusMessage::ReplyMessage, qPrintable(group.errorMessage()));
        QCOMPARE(qdbus_cast<QList<int>>(group.arguments().value(0)), QList<int>({12}));
        QCOMPARE(ran, QStringList({"Two", "One"}));
    }

    void aNewMenuIsANewRevision()
    {
        DBusMenuExporter exporter;
        StatusMenu menu;
        menu.rows = {row("Hide Widgets")};
        exporter.setMenu(menu);
        QVERIFY(QDBusConnection::sessionBus().registerObject(kMenuPath, &exporter,
                                                             QDBusConnection::ExportAllContents));
        auto cleanup =
            qScopeGuard([] { QDBusConnection::sessionBus().unregisterObject(kMenuPath); });
        // The first value of a GetLayout reply is the revision the layout was read at.
        const uint before =
            call(QStringLiteral("GetLayout"), {0, -1, QStringList()}).arguments().value(0).toUInt();

        // The spy watches this object's own signal, which the client connection below feeds from
        // the bus's LayoutUpdated.
        QSignalSpy updated(this, SIGNAL(layoutUpdated(uint, int)));
        QVERIFY(m_client.connect(QDBusConnection::sessionBus().baseService(), kMenuPath,
                                 kMenuInterface, QStringLiteral("LayoutUpdated"), this,
                                 SIGNAL(layoutUpdated(uint, int))));
        menu.rows = {row("Show Widgets")};
        exporter.setMenu(menu);
        // Setting a menu again must raise the revision by exactly one and name the root, parent 0,
        // as what changed.
        QVERIFY(updated.wait());
        QCOMPARE(updated[0][0].toUInt(), before + 1);
        QCOMPARE(updated[0][1].toInt(), 0);
        QCOMPARE(layout().children[0].properties.value("label").toString(), "Show Widgets");
    }

    void theIconGoesAsBigEndianArgb()
    {
        // An opaque pixel with red 0x11, green 0x22, blue 0x33 must come out as alpha, red, green,
        // blue bytes in that order.
        const SniIconPixmapList pixmaps =
            StatusNotifierItem::pixmaps(solidIcon(qRgba(0x11, 0x22, 0x33, 0xff)));
        QVERIFY(!pixmaps.isEmpty());
        const SniIconPixmap& first = pixmaps.first();
        QCOMPARE(first.width, 16);
        // One 16 by 16 image at four bytes a pixel makes 1024 bytes.
        QCOMPARE(first.bytes.size(), 16 * 16 * 4);
        QCOMPARE(first.bytes.left(4), QByteArray("\xff\x11\x22\x33", 4));
    }

    void theItemNamesItsMenu()
    {
        StatusNotifierItem item;
        item.setIcon(solidIcon(qRgb(0, 0, 0xff)));
        QVERIFY(QDBusConnection::sessionBus().registerObject(
            QStringLiteral("/StatusNotifierItem"), &item,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                QDBusConnection::ExportScriptableSignals));
        auto cleanup = qScopeGuard([] {
            QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/StatusNotifierItem"));
        });
        // Reads one org.kde.StatusNotifierItem property over the bus and unwraps the variant it
        // arrives in.
        const auto property = [&](const char* name) {
            return call(QStringLiteral("Get"), {"org.kde.StatusNotifierItem", name},
                        QStringLiteral("/StatusNotifierItem"), "org.freedesktop.DBus.Properties")
                .arguments()
                .value(0)
                .value<QDBusVariant>()
                .variant();
        };
        QCOMPARE(property("Menu").value<QDBusObjectPath>().path(), kMenuPath);
        QCOMPARE(property("Status").toString(), "Active");
        const auto pixmaps =
            qdbus_cast<SniIconPixmapList>(property("IconPixmap").value<QDBusArgument>());
        QCOMPARE(pixmaps.value(0).bytes.size(), 16 * 16 * 4);

        QSignalSpy activated(&item, &StatusNotifierItem::activated);
        QSignalSpy menu(&item, &StatusNotifierItem::contextMenuRequested);
        call(QStringLiteral("Activate"), {3, 4}, QStringLiteral("/StatusNotifierItem"),
             "org.kde.StatusNotifierItem");
        // QTRY_COMPARE keeps processing events until the count is reached or it times out, so the
        // signal may arrive after the call returns.
        QTRY_COMPARE(activated.size(), 1);
        call(QStringLiteral("ContextMenu"), {30, 40}, QStringLiteral("/StatusNotifierItem"),
             "org.kde.StatusNotifierItem");
        QTRY_COMPARE(menu.size(), 1);
        // The context menu request carries the position the panel sent.
        QCOMPARE(menu[0][0].toPoint(), QPoint(30, 40));
    }

Q_SIGNALS:
    // Only a target for the relayed bus signal, so QSignalSpy can count it and read its arguments.
    void layoutUpdated(uint revision, int parent);
};

TIRVELLE_TEST_MAIN(StatusMenuExportTest)
#include "tst_StatusMenuExport.moc"
