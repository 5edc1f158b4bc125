/*
 * Shows a small stopwatch widget beside a QML list of its background photo rows in one window,
 * both bound to the same widget object, so a choice in a row shows on the stopwatch at once. The
 * widget is configured first, then its view and the row component are created on one engine and
 * placed side by side. With a screenshot path the window is grabbed after 1.5 seconds and the exit
 * status says whether saving worked; without one the window runs until closed.
 */
#include "BackgroundRowHost.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Media/LocalURLSource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

using namespace Brannox;

namespace WidgetHost {

int runBackgroundRow(const QString& folder, const QString& screenshot)
{
    // A stopwatch that cannot be made ends the mode with status 1.
    std::unique_ptr<BaseWidget> widget = WidgetRegistry::makePreview(u"stopwatch", false);
    if (!widget)
        return 1;
    widget->setPreview(false);
    widget->editWindow([&](WidgetWindow& window) {
        window.setSizeType(WidgetSizeType::small);
        // An empty folder keeps the stopwatch's own photo source; a given folder is made absolute
        // before it becomes the source.
        if (!folder.isEmpty())
            window.setPhotoSource(std::make_shared<LocalURLSource>(
                FilesSource::fromPath(QFileInfo(folder).absoluteFilePath())));
    });

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.setTitle(QStringLiteral("widget-host: background row"));
    window.setColor(QColor(QStringLiteral("#ECECEC")));
    window.resize(620, 300);

    std::unique_ptr<QQuickItem> frame = widget->makeWidgetView(engine);
    if (!frame)
        return 1;
    frame->setParentItem(window.contentItem());
    frame->setSize(QSizeF(frame->implicitWidth(), frame->implicitHeight()));
    frame->setPosition(QPointF(30, 30));

    QQmlComponent rows(&engine);
    // The inline QML gets a qrc URL, which relative references and error messages resolve against.
    rows.setData(R"(
        import QtQuick
        import Brannox
        import Tirvelle
        Item {
            property var widget
            width: 360
            ListSection {
                width: parent.width
                BackgroundPhotoRow { objectName: "backgroundRow"; widget: parent.parent.widget }
            }
        })",
                 QUrl(QStringLiteral("qrc:/widget-host/BackgroundRows.qml")));
    // The widget is passed as an initial property, so the row has it when its bindings are first
    // evaluated.
    std::unique_ptr<QObject> made(rows.createWithInitialProperties(
        {{QStringLiteral("widget"), QVariant::fromValue(static_cast<QObject*>(widget.get()))}}));
    auto* item = qobject_cast<QQuickItem*>(made.get());
    if (!item) {
        qWarning("%s", qPrintable(rows.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    item->setPosition(QPointF(230, 30));
    window.show();

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            QCoreApplication::exit(window.grabWindow().save(screenshot) ? 0 : 1);
        });
    }
    const int status = QGuiApplication::exec();
    // The QML row and the widget view are released here, before the window and engine they belong
    // to are destroyed.
    made.reset();
    frame.reset();
    return status;
}

} // namespace WidgetHost
