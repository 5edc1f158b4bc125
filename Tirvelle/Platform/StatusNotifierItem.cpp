/*
 * Backs the tray icon's StatusNotifierItem object. It marshals the icon-pixmap and tooltip
 * structures the protocol uses, turns a QIcon into a list of big-endian ARGB pixmaps, and answers
 * the item's properties and methods. setIcon and setToolTip store their input and emit NewIcon or
 * NewToolTip so the host reads it again. Activate and ContextMenu become the activated and
 * contextMenuRequested signals, and SecondaryActivate and Scroll are accepted and dropped.
 */
#include "Tirvelle/Platform/StatusNotifierItem.h"

#include <QDBusMetaType>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

namespace Tirvelle {

// A pixmap goes out as one structure of width, height and bytes, in that order; operator>> reads
// the same order back.
QDBusArgument& operator<<(QDBusArgument& argument, const SniIconPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniIconPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

// A tooltip is a structure of icon name, pixmap list, title and description; the list uses the
// pixmap operators above.
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmap << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmap >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

StatusNotifierItem::StatusNotifierItem(QObject* parent)
    : QObject(parent)
{
    // The custom types are registered in the constructor, before any property holding them is
    // sent.
    qDBusRegisterMetaType<SniIconPixmap>();
    qDBusRegisterMetaType<SniIconPixmapList>();
    qDBusRegisterMetaType<SniToolTip>();
}

SniIconPixmapList StatusNotifierItem::pixmaps(const QIcon& icon)
{
    SniIconPixmapList result;
    // Four sides are asked for, and a size the icon cannot give is skipped, so the list holds
    // between zero and four pixmaps.
    for (const int side : {16, 22, 32, 48}) {
        const QImage image =
            icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon without the larger sizes gives its largest again.
        if (image.isNull() || (!result.isEmpty() && result.last().width == image.width()))
            continue;
        SniIconPixmap pixmap{image.width(), image.height(), {}};
        // One 32-bit pixel per four bytes: a 16x16 image gives 16 * 16 * 4 = 1024 bytes.
        pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            // Each ARGB word is written in big-endian order, so alpha comes first in the bytes
            // whatever the machine's byte order.
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        result.append(pixmap);
    }
    return result;
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    m_icon = icon;
    // The pixmaps are made once per icon and kept, because toolTip() sends them on every read.
    m_pixmaps = pixmaps(icon);
    Q_EMIT NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    Q_EMIT NewToolTip();
}

QString StatusNotifierItem::id() const
{
    // The desktop file name is preferred; the application name is used when none is set.
    return QGuiApplication::desktopFileName().isEmpty() ? QGuiApplication::applicationName()
                                                        : QGuiApplication::desktopFileName();
}

QString StatusNotifierItem::title() const
{
    return QGuiApplication::applicationDisplayName();
}

QString StatusNotifierItem::iconName() const
{
    // A theme icon is named, so the panel draws it at its own size; a built-in one is sent.
    return m_icon.isNull() ? QString() : m_icon.name();
}

SniToolTip StatusNotifierItem::toolTip() const
{
    // The tooltip reuses the icon's name and pixmaps, with an empty description.
    return {iconName(), m_pixmaps, m_toolTip, {}};
}

// The click position is not used.
void StatusNotifierItem::Activate(int, int)
{
    Q_EMIT activated();
}

void StatusNotifierItem::SecondaryActivate(int, int)
{}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    // The host's coordinates are passed on as given, for the menu to open there.
    Q_EMIT contextMenuRequested(QPoint(x, y));
}

void StatusNotifierItem::Scroll(int, const QString&)
{}

} // namespace Tirvelle
