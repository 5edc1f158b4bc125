/*
 * Declares the D-Bus object that a StatusNotifierItem host reads. Its fixed properties answer with
 * constants, while the icon pixmaps and tool tip come from values the owner sets through setIcon
 * and setToolTip. The stream operators marshal the pixmap and tool-tip structures so Qt D-Bus can
 * send them as (iiay) and (sa(iiay)ss), and the metatypes declared at the end let the properties
 * carry them. The slots are the methods a host calls. The scriptable signals go out on the bus,
 * while activated and contextMenuRequested reach only the owner in-process.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>

namespace Tirvelle {

/// One size of the icon as StatusNotifierItem sends it: ARGB32 in network byte order, (iiay).
struct SniIconPixmap
{
    // Pixel dimensions of this size; for a 22×22 size, bytes carries 22 × 22 × 4 = 1936 bytes of
    // ARGB32.
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using SniIconPixmapList = QList<SniIconPixmap>;

/// (sa(iiay)ss)
struct SniToolTip
{
    // Fields stand in the order of the (sa(iiay)ss) signature (icon name, pixmaps, title,
    // description), and the operators below must stream them in that order.
    QString iconName;
    SniIconPixmapList iconPixmap;
    QString title;
    QString description;
};

// Each writer and reader pair must agree on field order and types with the D-Bus signature, or
// hosts misread the structure.
QDBusArgument& operator<<(QDBusArgument& argument, const SniIconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniIconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

/// The org.kde.StatusNotifierItem object a panel reads and clicks; its menu is the dbusmenu
/// object at /MenuBar. Register it with `ExportAllSlots | ExportAllProperties |
/// ExportScriptableSignals`: its other signals are for its owner.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(int WindowId READ windowId CONSTANT)
    Q_PROPERTY(QString IconThemePath READ iconThemePath CONSTANT)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(Tirvelle::SniIconPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyName CONSTANT)
    Q_PROPERTY(Tirvelle::SniIconPixmapList OverlayIconPixmap READ noPixmap CONSTANT)
    Q_PROPERTY(QString AttentionIconName READ emptyName CONSTANT)
    Q_PROPERTY(Tirvelle::SniIconPixmapList AttentionIconPixmap READ noPixmap CONSTANT)
    Q_PROPERTY(QString AttentionMovieName READ emptyName CONSTANT)
    Q_PROPERTY(Tirvelle::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT)

public:
    explicit StatusNotifierItem(QObject* parent = nullptr);

    // IconName, IconPixmap and ToolTip lack CONSTANT because these setters can change them after
    // the object is on the bus.
    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);

    static SniIconPixmapList pixmaps(const QIcon& icon);

    // Constant answers: an application-status item that is always Active, tied to no window
    // (WindowId 0) and using no icon theme path of its own.
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconThemePath() const { return {}; }
    QString iconName() const;
    SniIconPixmapList iconPixmap() const { return m_pixmaps; }
    // Shared getters for the overlay, attention and movie properties, which this item leaves
    // unused: an empty name and no pixmaps.
    QString emptyName() const { return {}; }
    SniIconPixmapList noPixmap() const { return {}; }
    SniToolTip toolTip() const;
    // False tells the host that Activate is an action of its own, with the menu reached through
    // ContextMenu or the Menu path.
    bool itemIsMenu() const { return false; }
    // Must match the path where SystemTrayStatusItem registers the dbusmenu exporter (its
    // kMenuPath).
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/MenuBar")); }

public Q_SLOTS:
    // These are called by the host over D-Bus with the coordinates the host reports.
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    // Q_SCRIPTABLE makes these visible under ExportScriptableSignals; a host listens for them to
    // re-read the matching property.
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewAttentionIcon();
    Q_SCRIPTABLE void NewOverlayIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString& status);

    // Not scriptable, so not exported: the owner connects to these to handle a click or open its
    // own menu.
    void activated();
    void contextMenuRequested(const QPoint& position);

private:
    QIcon m_icon;
    // iconPixmap hands back this stored list as it is, with no conversion per query.
    SniIconPixmapList m_pixmaps;
    QString m_toolTip;
};

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::SniIconPixmap)
Q_DECLARE_METATYPE(Tirvelle::SniToolTip)
