#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

namespace Tirvelle {

/// The tray icon in an XEmbed system tray (the freedesktop System Tray Protocol): a small window
/// of ours that the tray's manager (the owner of _NET_SYSTEM_TRAY_S<screen>) takes in on a dock
/// request. The window is shown once the tray has taken it, hidden when the tray goes, and
/// docked again with the next manager that announces itself.
class XEmbedTrayIcon : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    /// Null when the application does not run on an X11 display.
    static std::unique_ptr<XEmbedTrayIcon> create(QObject* parent = nullptr);
    ~XEmbedTrayIcon() override;

    /// Whether a tray manager runs now.
    bool hasManager() const;
    void setIcon(const QIcon& icon);
    /// Shown after a short rest of the pointer on the icon.
    void setToolTip(const QString& text);
    /// Docks in the tray when shown (as soon as one runs), leaves it when hidden.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    /// Where the tray that holds the icon stands on the root window (its top-level window, in
    /// pixels); none while the icon is not in a tray.
    std::optional<QRect> trayGeometry() const;

Q_SIGNALS:
    /// A primary press, with the modifiers held.
    void clicked(Qt::KeyboardModifiers modifiers);
    /// A secondary press, at this global position.
    void menuRequested(const QPoint& position);

private:
    struct State;
    class IconWindow;

    XEmbedTrayIcon(std::unique_ptr<State> state, QObject* parent);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void setManager(std::uint32_t window);
    void dock();
    void undock();

    std::unique_ptr<State> m_state;
    std::unique_ptr<IconWindow> m_window;
    QIcon m_icon;
    QString m_toolTip;
    bool m_visible = false;
};

} // namespace Tirvelle
