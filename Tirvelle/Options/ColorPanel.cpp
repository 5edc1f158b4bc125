#include "Tirvelle/Options/ColorPanel.h"

#include <QColorDialog>

namespace Tirvelle {

namespace {

QPointer<QColorDialog> panel;
const ColorPanel* holder = nullptr;

} // namespace

ColorPanel::ColorPanel(QObject* parent)
    : QObject(parent)
{}

ColorPanel::~ColorPanel()
{
    close();
}

QColorDialog* ColorPanel::dialog()
{
    return panel;
}

bool ColorPanel::holdsPanel() const
{
    return holder == this && panel;
}

bool ColorPanel::isOpen() const
{
    return holdsPanel() && panel->isVisible();
}

void ColorPanel::open(const QColor& initial)
{
    if (!panel) {
        panel = new QColorDialog();
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        panel->setOption(QColorDialog::ShowAlphaChannel);
        panel->setOption(QColorDialog::NoButtons);
        panel->setWindowTitle(QStringLiteral("Colors"));
    }
    if (holder && holder != this)
        const_cast<ColorPanel*>(holder)->close();
    holder = this;
    disconnect(m_picked);
    disconnect(m_finished);
    {
        // Placing the panel at the seed is no choice of the user's.
        const QSignalBlocker quiet(panel.data());
        panel->setCurrentColor(initial);
    }
    m_picked =
        connect(panel.data(), &QColorDialog::currentColorChanged, this, &ColorPanel::colorPicked);
    m_finished = connect(panel.data(), &QDialog::finished, this, &ColorPanel::isOpenChanged);
    panel->show();
    panel->raise();
    panel->activateWindow();
    Q_EMIT isOpenChanged();
}

void ColorPanel::close()
{
    if (holder != this)
        return;
    holder = nullptr;
    disconnect(m_picked);
    disconnect(m_finished);
    if (panel)
        panel->hide();
    Q_EMIT isOpenChanged();
}

} // namespace Tirvelle
