#include "Tirvelle/Settings/IntroWindow.h"

#include "Tirvelle/Settings/SettingsQmlEngine.h"

#include "Brannox/Controls/ModalWindow.h"

#include <QQuickItem>
#include <QScreen>

namespace Tirvelle {

IntroWindow::IntroWindow(SettingsContext& context, std::function<void()> onFinish, QObject* parent)
    : QObject(parent)
    , m_engine(std::make_unique<SettingsQmlEngine>(context))
    , m_view(m_engine->make(QStringLiteral("OnboardingView")))
{
    m_window.reset(Brannox::ModalWindow::makeModal(m_view.get(), std::move(onFinish)));
    m_window->setTitle(QStringLiteral("Welcome"));
}

IntroWindow::~IntroWindow()
{
    m_view.reset();
    m_window.reset();
}

void IntroWindow::show()
{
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
