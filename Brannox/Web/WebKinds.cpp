#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Web/BrowserWidget.h"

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
    return {browser};
}

} // namespace Brannox
