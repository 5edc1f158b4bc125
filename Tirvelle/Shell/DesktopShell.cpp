#include "Tirvelle/Shell/DesktopShell.h"

#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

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
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    OptionsContext::install(m_engine, m_optionsContext.get());
    WidgetsScreen::HiddenWidgetsQuestion ask = question ? std::move(question) : askWithMessageBox;
    m_widgetsScreen = std::make_unique<WidgetsScreen>(
        WidgetWindowEnvironment{server, *m_monitor, m_preferences, m_engine, compositing},
        *m_storage, std::move(ask));
}

DesktopShell::~DesktopShell()
{
    m_widgetsScreen.reset();
}

WidgetsScreen::HiddenWidgetsAnswer DesktopShell::askWithMessageBox()
{
    QMessageBox box;
    box.setText(QStringLiteral("Your widgets are hidden"));
    box.setInformativeText(QStringLiteral("Would you like to continue hiding your widgets?"));
    QPushButton* show = box.addButton(QStringLiteral("Show"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Hide"), QMessageBox::RejectRole);
    box.setDefaultButton(show);
    auto* dontAsk = new QCheckBox(QStringLiteral("Don’t ask again"));
    box.setCheckBox(dontAsk);
    box.exec();
    return {box.clickedButton() == show, dontAsk->isChecked()};
}

} // namespace Tirvelle
