/*
 * Makes the chat widget and its per-window pages. The widget keeps no list of pages: each page is
 * parented to the widget and deletes itself when its view detaches. prepare hides a page while a
 * navigation runs and shows it again after the style script answers or the navigation fails.
 */
#include "Brannox/Web/ChatGPTWidget.h"

#include "Brannox/Web/WebSites.h"

#include <QPointer>
#include <QQmlEngine>

namespace Brannox {

ChatGPTWidget::ChatGPTWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::xLarge); });
}

ChatGPTWidget::ChatGPTWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    // The window's default size is none the chat offers.
    const auto size = componentString(components.value(QStringLiteral("size")));
    // Example: no "size" key, or a value that does not parse as a WidgetSizeType, gives extra
    // large; a valid stored size stays.
    if (!size || !fromRaw<WidgetSizeType>(*size))
        editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::xLarge); });
}

ChatGPTWidget::~ChatGPTWidget() = default;

QString ChatGPTWidget::startPage()
{
    return WebSites::chatStartPage();
}

WidgetWebViewController* ChatGPTWidget::makeWebView()
{
    auto* page = new WidgetWebViewController(QString(type), this);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    prepare(*page);
    // The page is the receiver, so the connection ends with the page itself.
    connect(page, &WidgetWebViewController::detached, page, &QObject::deleteLater);
    return page;
}

void ChatGPTWidget::prepare(WidgetWebViewController& page)
{
    page.setDropsSidewaysWheel(true);
    // Each connection uses the page as its context, so the lambdas' captured reference is never
    // used after the page is destroyed.
    QObject::connect(&page, &WidgetWebViewController::navigationStarted, &page,
                     [&page] { page.setPageHidden(true); });
    QObject::connect(&page, &WidgetWebViewController::navigationFinished, &page, [&page] {
        // Shown whatever the style script came to.
        page.evaluate(WebSites::chatStyleScript(),
                      [alive = QPointer(&page)](const WidgetWebViewController::ScriptResult&) {
                          if (alive)
                              alive->setPageHidden(false);
                      });
    });
    QObject::connect(&page, &WidgetWebViewController::navigationFailed, &page,
                     [&page] { page.setPageHidden(false); });
}

} // namespace Brannox
