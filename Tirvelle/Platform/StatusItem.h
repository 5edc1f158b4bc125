#pragma once

#include "Tirvelle/Platform/StatusMenu.h"

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

namespace Tirvelle {

/// The application's icon in the desktop's tray (status area), with its menu.
class StatusItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~StatusItem() override;

    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    /// The menu shown on a secondary click and popped up on request; it replaces the one before.
    virtual void setMenu(const StatusMenu& menu) = 0;
    virtual void popUpMenu() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    /// The tray holding the icon, in the desktop's pixels, where the desktop tells; windows
    /// along the same edge keep off it when the tray reserves no room of its own.
    virtual std::optional<QRect> trayArea() const { return std::nullopt; }

Q_SIGNALS:
    /// A primary click, with the keyboard modifiers held at that moment.
    void clicked(Qt::KeyboardModifiers modifiers);
    /// The desktop asked for the context menu (secondary click).
    void menuRequested();
};

} // namespace Tirvelle
