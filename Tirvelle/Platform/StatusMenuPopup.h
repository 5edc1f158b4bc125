#pragma once

#include "Tirvelle/Platform/StatusMenu.h"

#include "Brannox/Foundation/Appearance.h"

#include <QRasterWindow>

#include <optional>

namespace Tirvelle {

/// The tray menu where we draw it ourselves (an XEmbed tray, an Alt-click): a popup at the
/// pointer that holds the keyboard and the pointer while open. Up and Down move the highlight
/// (the first Down takes the first row), Return runs the highlighted row, a row's shortcut
/// runs that row, Escape or a press outside closes it; the pointer highlights a row and a
/// click runs it. It closes itself before a row's action runs.
class StatusMenuPopup : public QRasterWindow
{
    Q_OBJECT

public:
    StatusMenuPopup(const StatusMenu& menu, Brannox::ColorScheme scheme);
    ~StatusMenuPopup() override;

    /// Shows it at `position` (global), kept inside that screen.
    void popUp(const QPoint& position);
    /// The highlighted row's index in the menu, -1 for none.
    int highlighted() const { return m_highlighted; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowAt(const QPointF& position) const;
    /// The row whose shortcut is `pressed`, -1 for none.
    int rowForKey(const QKeySequence& pressed) const;
    QRect rowRect(int index) const;
    void setHighlighted(int index);
    void moveHighlight(int step);
    void activate(int index);
    void close();
    void grab();
    void notePointer(const QPointF& globalPosition);

    StatusMenu m_menu;
    Brannox::ColorScheme m_scheme;
    QList<int> m_tops;
    int m_width = 0;
    int m_highlighted = -1;
    bool m_grabbed = false;
    int m_grabAttempts = 0;
    bool m_pressedInside = false;
    // The release of the click that opened it must not run the row that came under it.
    bool m_pointerMoved = false;
    std::optional<QPointF> m_firstPointer;
};

} // namespace Tirvelle
