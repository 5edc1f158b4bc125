#pragma once

#include <QQuickWindow>

namespace Tirvelle {

/// The dashboard's screen-sized veil: black at 30 % over ordinary windows, closing the
/// dashboard on a click.
class DashboardOverlay : public QQuickWindow
{
    Q_OBJECT

public:
    explicit DashboardOverlay(bool translucent, QWindow* parent = nullptr);
    ~DashboardOverlay() override;

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace Tirvelle
