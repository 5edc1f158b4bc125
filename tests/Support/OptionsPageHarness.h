#pragma once

#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Shell/Preferences.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/ItemTree.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace Tirvelle::Test {

/// An options page (or a part of one) in a window of its own, used by clicks.
struct ShownOptionsPage
{
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    // Items before their window, as QML would.
    ~ShownOptionsPage() { page.reset(); }

    QQuickItem* find(const QString& name) const { return findItem(page.get(), name); }
    /// Clicks the item's centre; false when there is no such item or it is hidden.
    bool click(const QString& name)
    {
        QQuickItem* item = find(name);
        if (!item || !item->isVisible())
            return false;
        const QPoint centre =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
        return true;
    }
};

/// What a widget's options page has around it in the popover: an engine with the options
/// context installed (the default sections edit through it), and the page made from the
/// options table with the page contract's properties, alone or shown in a window.
class OptionsPageHarness
{
public:
    OptionsPageHarness()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        OptionsContext::install(m_engine, &m_context);
    }

    QQmlEngine& engine() { return m_engine; }
    OptionsContext& context() { return m_context; }
    Preferences& preferences() { return m_preferences; }

    /// The widget's page, or null (with the reason printed) when its kind has none or it does
    /// not load.
    std::unique_ptr<QQuickItem> makePage(Brannox::BaseWidget& widget)
    {
        const auto page = CustomOptionsWidget::optionsPage(widget);
        if (!page)
            return nullptr;
        return make(page->view, widget, page->useColor, page->useBackground);
    }
    /// Any page, or part of one, that takes the page contract's properties.
    std::unique_ptr<QQuickItem> make(const QUrl& view, Brannox::BaseWidget& widget, bool useColor,
                                     bool useBackground)
    {
        QQmlComponent component(&m_engine, view);
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        std::unique_ptr<QQuickItem> item(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{QStringLiteral("widget"), QVariant::fromValue(&widget)},
                 {QStringLiteral("useColor"), useColor},
                 {QStringLiteral("useBackground"), useBackground}})));
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        return item;
    }

    /// The widget's page in a shown window, at the popover's width; none when it cannot be made
    /// or shown.
    std::unique_ptr<ShownOptionsPage> show(Brannox::BaseWidget& widget)
    {
        return show(makePage(widget), 324);
    }
    /// `item` in a shown window; `width` 0 leaves the item's own width.
    static std::unique_ptr<ShownOptionsPage> show(std::unique_ptr<QQuickItem> item, qreal width = 0,
                                                  QSize window = {400, 900})
    {
        if (!item)
            return nullptr;
        auto shown = std::make_unique<ShownOptionsPage>();
        shown->page = std::move(item);
        shown->window.resize(window);
        shown->page->setParentItem(shown->window.contentItem());
        if (width > 0)
            shown->page->setWidth(width);
        shown->window.show();
        if (!QTest::qWaitForWindowExposed(&shown->window))
            return nullptr;
        return shown;
    }

private:
    FakeLaunchAtLogin m_launchAtLogin;
    Preferences m_preferences{m_launchAtLogin};
    OptionsContext m_context{m_preferences};
    QQmlEngine m_engine;
};

} // namespace Tirvelle::Test
