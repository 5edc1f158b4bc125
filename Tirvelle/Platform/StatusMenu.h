#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

namespace Tirvelle {

/// One row of the tray icon's menu: an action with its title, or a separator.
struct StatusMenuRow
{
    bool isSeparator = false;
    QString title;
    /// The freedesktop theme icon's name, for desktops that draw the menu themselves.
    QString iconName;
    /// Whether `icon` is the theme icon coloured with the widget colour.
    bool isTinted = false;
    /// What a menu we draw shows; tinted already where `isTinted`.
    QIcon icon;
    QKeySequence shortcut;
    std::function<void()> action;

    static StatusMenuRow separator() { return StatusMenuRow{.isSeparator = true}; }
};

/// The tray icon's menu as the application describes it; each backend shows it its own way.
struct StatusMenu
{
    QList<StatusMenuRow> rows;

    /// The row titled `title`, or null.
    const StatusMenuRow* row(const QString& title) const
    {
        for (const StatusMenuRow& row : rows) {
            if (!row.isSeparator && row.title == title)
                return &row;
        }
        return nullptr;
    }
};

} // namespace Tirvelle
