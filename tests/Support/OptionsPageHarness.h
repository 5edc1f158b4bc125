#pragma once

#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Shell/Preferences.h"
#include "tests/Support/FakeLaunchAtLogin.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace Tirvelle::Test {

/// What a widget's options page has around it in the popover: an engine with the options
/// context installed (the default sections edit through it), and the page made from the
/// options table with the page contract's properties.
class OptionsPageHarness
{
public:
    OptionsPageHarness()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        OptionsContext::install(m_engine, &m_context);
    }

    QQmlEngine& engine() { return m_engine; }

    /// The widget's page, or null (with the reason printed) when its kind has none or it does
    /// not load.
    template<class Widget>
    std::unique_ptr<QQuickItem> makePage(Widget& widget)
    {
        const auto page = CustomOptionsWidget::optionsPage(widget);
        if (!page)
            return nullptr;
        QQmlComponent component(&m_engine, page->view);
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        return std::unique_ptr<QQuickItem>(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{QStringLiteral("widget"), QVariant::fromValue(&widget)},
                 {QStringLiteral("useColor"), page->useColor},
                 {QStringLiteral("useBackground"), page->useBackground}})));
    }

private:
    FakeLaunchAtLogin m_launchAtLogin;
    Preferences m_preferences{m_launchAtLogin};
    OptionsContext m_context{m_preferences};
    QQmlEngine m_engine;
};

} // namespace Tirvelle::Test
