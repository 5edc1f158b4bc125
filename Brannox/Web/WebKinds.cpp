#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Web/BrowserWidget.h"
#include "Brannox/Web/ChatGPTWidget.h"
#include "Brannox/Web/TikTokWidget.h"

#include <QCoreApplication>

namespace Brannox {

// The widgets that show web pages. Type texts are stored and never change; places count in the
// whole gallery.
QList<WidgetKind> webKinds()
{
    WidgetKind browser = WidgetKind::of<BrowserWidget>(
        BrowserWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Web/BrowserWidgetView.qml")));
    browser.title = QCoreApplication::translate("BrowserWidget", "Browser");
    browser.subtitle = QCoreApplication::translate(
        "BrowserWidget",
        "Put fun or useful web pages on your desktop in an optimized mobile view.");
    browser.sizes = {WidgetSizeType::large, WidgetSizeType::xLarge};
    browser.gallery = {{.place = 19}};
    browser.preview = {.source = GalleryPreview::Source::images,
                       .assets = {{WidgetSizeType::large, QStringLiteral("browser-l")},
                                  {WidgetSizeType::xLarge, QStringLiteral("browser-xl")}}};
    browser.options = {.color = false, .background = false};
    // A typed address always becomes a web address, so the sample is a page on this machine:
    // whatever runs the widget serves one there (the desktop benchmark does).
    browser.sample = {{BrowserWidget::urlKey, QStringLiteral("http://127.0.0.1:47810/")}};
    // A stored browser without a page shows none until the user types one; a new one has the
    // default page.
    browser.decodedDefaults = {{BrowserWidget::urlKey, QString()}};

    // The two site pages have no address to store: tools point them at a page on this machine
    // (TIRVELLE_WEB_SITE_ROOT, docs/web.md).
    WidgetKind tiktok = WidgetKind::of<TikTokWidget>(
        TikTokWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Web/TikTokWidgetView.qml")));
    tiktok.title = QStringLiteral("TikTok");
    tiktok.subtitle = QCoreApplication::translate(
        "TikTokWidget", "Fun and viral TikTok videos directly on your desktop.");
    tiktok.sizes = {WidgetSizeType::large, WidgetSizeType::xLarge};
    tiktok.gallery = {{.place = 12}};
    tiktok.preview = {.source = GalleryPreview::Source::images,
                      .assets = {{WidgetSizeType::large, QStringLiteral("tiktok-l")},
                                 {WidgetSizeType::xLarge, QStringLiteral("tiktok-xl")}}};
    tiktok.options = {.color = false, .background = false};

    WidgetKind chat = WidgetKind::of<ChatGPTWidget>(
        ChatGPTWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Web/ChatGPTWidgetView.qml")));
    chat.title = QStringLiteral("ChatGPT");
    chat.subtitle = QCoreApplication::translate(
        "ChatGPTWidget", "Your personal AI assistant, ready to help with work and play.");
    chat.sizes = {WidgetSizeType::large, WidgetSizeType::xLarge};
    chat.gallery = {{.place = 20, .onlyOutsideSandbox = true}};
    chat.preview = {.source = GalleryPreview::Source::images,
                    .assets = {{WidgetSizeType::large, QStringLiteral("chatgpt-l")},
                               {WidgetSizeType::xLarge, QStringLiteral("chatgpt-xl")}}};
    chat.options = {.color = false, .background = false};
    return {browser, tiktok, chat};
}

} // namespace Brannox
