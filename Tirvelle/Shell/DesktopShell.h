#pragma once

#include "Tirvelle/Shell/WidgetsScreen.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace Brannox {
class CompositingManager;
}

namespace Tirvelle {

class DesktopMonitor;
class DesktopServer;
class OptionsContext;
class Preferences;
class WidgetsStorage;

/// The widgets' side of the running application: the stored list, the desktop monitor, the QML
/// engine of the widget views and the widgets screen, made in that order over a desktop server.
class DesktopShell : public QObject
{
    Q_OBJECT

public:
    /// `server`, `compositing` and `preferences` outlive the shell. `question` runs when
    /// widgets are hidden at launch; none asks with a message box.
    DesktopShell(DesktopServer& server, const Brannox::CompositingManager& compositing,
                 Preferences& preferences, WidgetsScreen::HiddenWidgetsQuestion question,
                 QObject* parent = nullptr);
    ~DesktopShell() override;

    Preferences& preferences() { return m_preferences; }
    WidgetsScreen& widgetsScreen() { return *m_widgetsScreen; }
    WidgetsStorage& storage() { return *m_storage; }
    QQmlEngine& engine() { return m_engine; }
    /// What the widgets' options pages ask of the application.
    OptionsContext& optionsContext() { return *m_optionsContext; }

    /// The question asked when widgets are hidden at launch, as a modal message box.
    static WidgetsScreen::HiddenWidgetsAnswer askWithMessageBox();

private:
    Preferences& m_preferences;
    std::unique_ptr<WidgetsStorage> m_storage;
    std::unique_ptr<DesktopMonitor> m_monitor;
    std::unique_ptr<OptionsContext> m_optionsContext;
    QQmlEngine m_engine;
    std::unique_ptr<WidgetsScreen> m_widgetsScreen;
};

} // namespace Tirvelle
