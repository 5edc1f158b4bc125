// Opens one widget view in a window, to look at it or screenshot it without the whole desktop.
//
//   widget-host [--size WxH] [--screenshot FILE]

#include "Tirvelle/Shell/SceneGraphSettings.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TirvellePlugin)

int main(int argc, char* argv[])
{
    Tirvelle::SceneGraphSettings::applyForProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("widget-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows one widget view in a window."));
    parser.addHelpOption();
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size WxH."),
                                  QStringLiteral("WxH"), QStringLiteral("330x330"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window and quit."),
                                        QStringLiteral("file"));
    parser.addOptions({size, screenshot});
    parser.process(app);

    const QStringList dims = parser.value(size).split(QLatin1Char('x'));
    const int width = dims.value(0).toInt();
    const int height = dims.value(1).toInt();
    if (width <= 0 || height <= 0)
        parser.showHelp(2);

    QQuickWindow window;
    window.setTitle(QStringLiteral("widget-host"));
    window.resize(width, height);
    window.setColor(QColor(QStringLiteral("#3B4252")));
    window.show();

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QTimer::singleShot(500, &window, [&window, file] {
            const bool saved = window.grabWindow().save(file);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return QGuiApplication::exec();
}
