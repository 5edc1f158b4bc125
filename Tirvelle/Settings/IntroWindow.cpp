/*
 * Builds the intro screens from a QML engine of its own and puts them in a modal window, which
 * then owns the finish callback. The window's mask and the view's opacity are recomputed whenever
 * the window's width or height changes, and once more in show() before the window appears. The
 * destructor drops the view first and the window second, the reverse of the order the members
 * would otherwise go in.
 */
#include "Tirvelle/Settings/IntroWindow.h"

#include "Tirvelle/Settings/SettingsQmlEngine.h"

#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Foundation/CompositingManager.h"

#include <QPainterPath>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>

namespace Tirvelle {

IntroWindow::IntroWindow(SettingsContext& context, std::function<void()> onFinish, QObject* parent)
    : QObject(parent)
    , m_engine(std::make_unique<SettingsQmlEngine>(context))
    , m_view(m_engine->make(QStringLiteral("OnboardingView")))
{
    // The window is made around the view and takes over `onFinish`.
    m_window.reset(Brannox::ModalWindow::makeModal(m_view.get(), std::move(onFinish)));
    m_window->setTitle(QStringLiteral("Welcome"));
    // A rounded mask is cut for one size only, so each resize cuts it again.
    connect(m_window.get(), &QWindow::widthChanged, this, &IntroWindow::applyShape);
    connect(m_window.get(), &QWindow::heightChanged, this, &IntroWindow::applyShape);
}

void IntroWindow::applyShape()
{
    // Without a compositor the transparent corners would come out black: the card is drawn
    // opaque and the window cut to its rounded corners.
    const bool composited = Brannox::CompositingManager::current().isRunning();
    if (m_view)
        m_view->setProperty("opaque", !composited);
    // An empty region clears any mask set while no compositor ran.
    if (composited || !m_view) {
        m_window->setMask(QRegion());
        return;
    }
    const qreal radius = m_view->property("cornerRadius").toReal();
    QPainterPath card;
    // A 400 by 300 window with a corner radius of 12 gives a 400 by 300 card with 12-pixel arcs;
    // the polygon is rounded to whole pixels for the region.
    card.addRoundedRect(QRectF(QPointF(), QSizeF(m_window->size())), radius, radius);
    m_window->setMask(QRegion(card.toFillPolygon().toPolygon()));
}

IntroWindow::~IntroWindow()
{
    m_view.reset();
    m_window.reset();
}

void IntroWindow::show()
{
    // Shaping first means the first frame shown already has the right opacity and mask.
    applyShape();
    // With no screen yet the window keeps its position.
    if (const QScreen* screen = m_window->screen()) {
        QRect frame = m_window->geometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->setPosition(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

} // namespace Tirvelle
