/*
 * Builds the widgets side of the app with its members made in declaration order, then makes the
 * widgets screen last over the server, monitor, preferences, QML engine and compositing manager.
 * It tears the widgets screen down first. The static message-box question is the fallback for
 * hidden widgets at launch.
 */
#include "Tirvelle/Shell/DesktopShell.h"

#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/QuestionBox.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

namespace Tirvelle {

DesktopShell::DesktopShell(DesktopServer& server, const Brannox::CompositingManager& compositing,
                           Preferences& preferences, WidgetsScreen::HiddenWidgetsQuestion question,
                           QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_storage(std::make_unique<WidgetsStorage>())
    , m_monitor(std::make_unique<DesktopMonitor>(server))
    , m_optionsContext(std::make_unique<OptionsContext>(m_preferences))
{
    // Lets the engine resolve QML modules compiled into the resources under the standard module
    // prefix.
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    OptionsContext::install(m_engine, m_optionsContext.get());
    // An empty question falls back to the message box, so the widgets screen always has one to
    // call.
    WidgetsScreen::HiddenWidgetsQuestion ask = question ? std::move(question) : askWithMessageBox;
    m_widgetsScreen = std::make_unique<WidgetsScreen>(
        WidgetWindowEnvironment{server, *m_monitor, m_preferences, m_engine, compositing},
        *m_storage, std::move(ask));
}

DesktopShell::~DesktopShell()
{
    // Runs before any member is destroyed, because the widgets screen was built over the monitor,
    // storage and engine.
    m_widgetsScreen.reset();
}

WidgetsScreen::HiddenWidgetsAnswer DesktopShell::askWithMessageBox()
{
    QuestionBox box;
    box.text = QStringLiteral("Your widgets are hidden");
    box.informativeText = QStringLiteral("Would you like to continue hiding your widgets?");
    box.buttons = {QStringLiteral("Hide"), QStringLiteral("Show")};
    // Show, index 1, is the default and Escape maps to Hide, index 0, so the first answer field is
    // true only when Show was picked.
    box.defaultButton = 1;
    box.cancelButton = 0;
    box.checkBoxText = QStringLiteral("Don’t ask again");
    const QuestionBox::Answer answer = box.exec();
    return {answer.button == 1, answer.checked};
}

} // namespace Tirvelle
