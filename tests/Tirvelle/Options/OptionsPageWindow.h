#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/ItemTree.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace Tirvelle::Test {

/// A widget's options page as the popover makes it (from the options table), in a window of
/// its own, used by clicks.
struct OptionsPageWindow
{
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    /// None when the page cannot be made or shown; the reason is logged.
    static std::unique_ptr<OptionsPageWindow> show(QQmlEngine& engine, Brannox::BaseWidget& widget)
    {
        const auto options = CustomOptionsWidget::optionsPage(widget);
        if (!options)
            return nullptr;
        QQmlComponent component(&engine, options->view);
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        auto shown = std::make_unique<OptionsPageWindow>();
        shown->page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("widget"), QVariant::fromValue(&widget)},
             {QStringLiteral("useColor"), options->useColor},
             {QStringLiteral("useBackground"), options->useBackground}})));
        if (!shown->page)
            return nullptr;
        shown->window.resize(400, 900);
        shown->page->setParentItem(shown->window.contentItem());
        shown->page->setWidth(324);
        shown->window.show();
        if (!QTest::qWaitForWindowExposed(&shown->window))
            return nullptr;
        return shown;
    }

    QQuickItem* find(const QString& name) const { return findItem(page.get(), name); }
    /// Clicks the item's centre; false when there is no such item.
    bool click(const QString& name)
    {
        QQuickItem* item = find(name);
        if (!item)
            return false;
        const QPoint centre =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
        return true;
    }
};

} // namespace Tirvelle::Test
