#include "Brannox/Apps/Application.h"
#include "Brannox/Apps/AppsWidget.h"
#include "Brannox/Foundation/WidgetFamilies.h"

#include <QCoreApplication>
#include <QVariantList>

namespace Brannox {

// The application shortcuts. Its type text is stored and never changes; places count in the
// whole first-run set and the whole gallery.
QList<WidgetKind> appsKinds()
{
    WidgetKind apps = WidgetKind::of<AppsWidget>(
        AppsWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Apps/AppsWidgetView.qml")));
    apps.title = QCoreApplication::translate("AppsWidget", "App Shortcuts");
    apps.subtitle = QCoreApplication::translate(
        "AppsWidget", "Shortcuts to your favorite apps in an extra convenient location.");
    apps.sizes = BaseWidget::allSizeTypes();
    apps.firstRun = {{.place = 4, .size = WidgetSizeType::medium}};
    apps.gallery = {{.place = 6}};
    apps.options = {.color = false, .background = true};
    // Programs of the packages the tests install, one that is not there (shown faded) and the
    // home folder; nothing is started.
    QVariantList sample;
    for (const QString& id : {u"mpv.desktop"_qs, u"display-im6.q16.desktop"_qs, u"vim.desktop"_qs,
                              u"python3.11.desktop"_qs, u"org.gnome.Nautilus.desktop"_qs,
                              QString(Application::homeFolderId)})
        sample.append(Application{id}.components());
    apps.sample = {{AppsWidget::appsKey, sample}};
    return {apps};
}

} // namespace Brannox
