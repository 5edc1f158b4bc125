/*
 * Shows a once-only card offering the Sonoma grid. start finds the screen under the mouse, works
 * out the card's frame on it and arms a single-shot timer. When the timer fires, showIfNeeded
 * checks the stored identifiers and the grid style, then builds the QML card and a modal window
 * around it. finish, the window's close callback, records the identifier in user defaults and
 * schedules the view and window for deletion.
 */
#include "Tirvelle/Settings/FeatureNotice.h"

#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Settings/SettingsContext.h"
#include "Tirvelle/Settings/SettingsQmlEngine.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/Screens.h"

#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QQuickItem>

namespace Tirvelle {

FeatureNotice::FeatureNotice(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{}

FeatureNotice::~FeatureNotice()
{
    // The view is released before the window made around it.
    m_view.reset();
    m_window.reset();
}

QRectF FeatureNotice::frame(const QRectF& visibleFrame)
{
    // Desktop coordinates grow upwards: the top edge is the frame's bottom plus its height.
    const qreal maxX = visibleFrame.x() + visibleFrame.width();
    const qreal maxY = visibleFrame.y() + visibleFrame.height();
    // For a visible frame of 0, 0, 1440 × 900 the card's origin is (1440 − 344 − 16, 900 − 164 −
    // 16) = (1080, 720).
    return {QPointF(maxX - kSize.width() - 16, maxY - kSize.height() - 16), kSize};
}

QList<QString> FeatureNotice::shownFeatureIDs() const
{
    const auto stored = m_environment.defaults.codable<QList<QString>>(kShownFeatureIDsKey);
    // A failed read and an absent value both give an empty list, so the card is shown.
    return stored && *stored ? **stored : QList<QString>();
}

void FeatureNotice::start()
{
    const auto screen = Screens(m_environment.desktop).screenUnderMouse();
    if (!screen)
        return;
    m_frame = frame(screen->visibleFrame);
    m_wait = m_environment.clock.startSingleShot(kDelay, [this] {
        m_wait.reset();
        showIfNeeded();
    });
}

void FeatureNotice::showIfNeeded()
{
    if (shownFeatureIDs().contains(kSonomaGridID))
        return;
    if (m_environment.context.preferences()->screenGridStyle() == ScreenGridStyle::sonoma)
        return;
    m_engine = std::make_unique<SettingsQmlEngine>(m_environment.context);
    m_view = m_engine->make(QStringLiteral("FeatureNoticeCard"),
                            {{QStringLiteral("frameWidth"), kSize.width()},
                             {QStringLiteral("frameHeight"), kSize.height()}});
    // If the card cannot be made, nothing is shown or recorded, and a later launch tries again.
    if (!m_view)
        return;
    m_window.reset(Brannox::ModalWindow::makeModal(m_view.get(), [this] { finish(); }));
    m_window->setTitle(QStringLiteral("Sonoma Grid Available!"));
    m_window->setMovableByWindowBackground(false);
    // start sets m_frame before arming the timer, so it holds a value here.
    const QRectF native = m_environment.desktop.coordinates().toNative(*m_frame);
    m_window->setPosition(native.topLeft().toPoint());
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    Q_EMIT shown();
}

void FeatureNotice::finish()
{
    QList<QString> shown = shownFeatureIDs();
    // The stored list grows by appending, so identifiers from other notices are kept.
    shown.append(QString(kSonomaGridID));
    if (auto written = m_environment.defaults.setCodable(shown, kShownFeatureIDsKey); !written)
        Brannox::Sherlog::error(written.error().text);
    // The window is still closing: it goes once control is back in the event loop.
    m_view.release()->deleteLater();
    m_window.release()->deleteLater();
    // closed comes only after the identifier has been written, or its failure logged.
    Q_EMIT closed();
}

} // namespace Tirvelle
