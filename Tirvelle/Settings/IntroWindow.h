#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QQuickItem;

namespace Brannox {
class ModalWindow;
}

namespace Tirvelle {

class SettingsContext;
class SettingsQmlEngine;

/// The intro screens (`OnboardingView`) in a modal window, centred on its screen. The view
/// closes the window itself; `onFinish` then runs.
class IntroWindow : public QObject
{
    Q_OBJECT

public:
    IntroWindow(SettingsContext& context, std::function<void()> onFinish,
                QObject* parent = nullptr);
    ~IntroWindow() override;

    /// Centres the window on its screen, shows it and makes it key.
    void show();
    Brannox::ModalWindow* window() const { return m_window.get(); }
    QQuickItem* view() const { return m_view.get(); }

private:
    /// Opaque and cut to the card's corners without a compositor, translucent with one.
    void applyShape();

    std::unique_ptr<SettingsQmlEngine> m_engine;
    std::unique_ptr<QQuickItem> m_view;
    std::unique_ptr<Brannox::ModalWindow> m_window;
};

} // namespace Tirvelle
