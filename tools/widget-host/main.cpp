// Opens one widget view in a window, or the gallery of shared controls, to look at it or
// screenshot it without the whole desktop.
//
//   widget-host [--size WxH] [--screenshot FILE]
//   widget-host controls-gallery [--screenshot FILE]
//   widget-host sample-widgets [--screenshot FILE]
//   widget-host kind TYPE [--size SIZE] [--mirror] [--components JSON] [--hide-after MS]
//                    [--screenshot FILE]
//   widget-host options TYPE [--folder DIR] [--screenshot FILE]
//   widget-host kinds
//
// "kind" shows any kind of the widget registry by its stored type ("stopwatch") at every size
// it offers, or at SIZE ("small", "medium", ...), light and dark; with JSON, its models are
// rebuilt from that stored form. Sounds are played and logged ("sound Glass"); notifications
// go to the session's notification server. "options" shows the options page of a kind
// ("simple": the page of a kind without one of its own), light and dark; with DIR, the widgets
// show that folder's pictures behind them and the background row shows the folder. "kinds"
// prints every kind's stored form as one JSON object by type (what the desktop benchmarks
// store).
//
// The gallery's screenshot is FILE with both appearances side by side, and FILE's light and
// dark halves beside it as NAME-light.png and NAME-dark.png. Under X11 it is taken from the
// screen, so the popovers the gallery opens for it are in the picture: the toast on the light
// side and the popover button's popover on the dark side.

#include "KindHost.h"
#include "OptionsHost.h"
#include "SampleWidgets.h"
#include "Tirvelle/Shell/SceneGraphSettings.h"
#include "tests/Support/ProbeBackends.h"
#include "tests/Support/RecordingSoundPlayer.h"

#include "Brannox/Foundation/NetworkStatusMonitor.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Platform/FreedesktopNotificationCenter.h"
#include "Brannox/Platform/LazySoundPlayer.h"
#include "Brannox/Platform/SystemClock.h"
#include "Brannox/Weather/NetworkSession.h"

#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSslConfiguration>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// A click as the user makes it, so that popovers see the press before the button acts.
void click(QQuickWindow* window, const QQuickItem* item)
{
    const QPointF local = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window->mapToGlobal(local);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &event);
    }
}

QImage grab(QQuickWindow* window)
{
    // From the screen under X11, so that popovers over the window are in the picture.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window->screen()) {
        QScreen* screen = window->screen();
        const QRect frame = window->geometry();
        const QPoint origin = frame.topLeft() - screen->geometry().topLeft();
        return screen->grabWindow(0, origin.x(), origin.y(), frame.width(), frame.height())
            .toImage();
    }
    return window->grabWindow();
}

bool saveGallery(const QImage& picture, const QString& file)
{
    const QFileInfo info(file);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const int half = picture.width() / 2;
    return picture.save(file) &&
           picture.copy(0, 0, half, picture.height()).save(base + QStringLiteral("-light.png")) &&
           picture.copy(half, 0, picture.width() - half, picture.height())
               .save(base + QStringLiteral("-dark.png"));
}

int runGallery(const QString& screenshot)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/widget-host/ControlsGallery.qml")));
    if (!component.isReady()) {
        qWarning("%s", qPrintable(component.errorString()));
        return 1;
    }
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        qWarning("The gallery is not a window");
        return 1;
    }
    window->show();
    window->requestActivate();

    if (!screenshot.isEmpty()) {
        // Two moments, since opening one popover closes the other: the light half with the
        // toast, then the dark half with the popover button's popover.
        auto light = std::make_shared<QImage>();
        QTimer::singleShot(700, window,
                           [window] { QMetaObject::invokeMethod(window, "showToast"); });
        QTimer::singleShot(1200, window, [window, light] {
            *light = grab(window);
            if (auto* button = window->findChild<QQuickItem*>(QStringLiteral("darkPopoverButton")))
                click(window, button);
        });
        QTimer::singleShot(1800, window, [window, light, screenshot] {
            QImage picture = grab(window);
            QPainter painter(&picture);
            painter.drawImage(QPoint(0, 0), *light,
                              QRect(0, 0, light->width() / 2, light->height()));
            painter.end();
            QCoreApplication::exit(saveGallery(picture, screenshot) ? 0 : 1);
        });
    }
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    Tirvelle::SceneGraphSettings::applyForProcess();
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("widget-host"));
    // Pictures that do not depend on the desktop's settings, and no settings file written
    // (unless --settings-file names one).
    auto settings = std::make_unique<Brannox::UserDefaults>();
    Brannox::UserDefaults::setStandard(settings.get());
    const Tirvelle::Test::ProbeBackends backends;
    // Sounds play for real and are logged ("sound Glass"), so a test can tell they were asked for.
    Brannox::LazySoundPlayer realSounds;
    Tirvelle::Test::RecordingSoundPlayer sounds;
    sounds.played = [&realSounds](const QString& name) {
        std::fputs(qPrintable(QStringLiteral("sound ") + name + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
        realSounds.play(name);
    };
    sounds.looped = [&realSounds](const QString& name) {
        std::fputs(qPrintable(QStringLiteral("sound loop ") + name + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
        realSounds.loop(name);
    };
    sounds.stopped = [&realSounds](const QString& name) {
        std::fputs(qPrintable(QStringLiteral("sound stop ") + name + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
        realSounds.stop(name);
    };
    Brannox::SoundPlayer::setShared(&sounds);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows one widget view in a window, or the gallery of shared controls."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("mode"),
        QStringLiteral("controls-gallery, sample-widgets, kind TYPE, options TYPE, kinds, or "
                       "nothing for a window."),
        QStringLiteral("[mode]"));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("kind: one size the kind offers (small, medium, large, xLarge, "
                       "xLandscapeLarge); no mode: the window's size WxH (330x330)."),
        QStringLiteral("size"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption mirror(
        QStringLiteral("mirror"),
        QStringLiteral("kind: a second window shows the largest light view's model again."));
    const QCommandLineOption components(
        QStringLiteral("components"),
        QStringLiteral("kind, options: the models' stored form, a JSON object ({\"soundName\": "
                       "\"Glass\"})."),
        QStringLiteral("json"));
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("options: the widgets start with this folder's pictures behind them."),
        QStringLiteral("dir"));
    const QCommandLineOption startSettings(
        QStringLiteral("settings"),
        QStringLiteral("Settings the run starts with, a JSON object "
                       "({\"weatherServiceHost\": \"127.0.0.1:8443\"})."),
        QStringLiteral("json"));
    const QCommandLineOption trust(
        QStringLiteral("trust"),
        QStringLiteral("A PEM certificate the weather and place requests trust besides the "
                       "system's, such as a loopback weather server's."),
        QStringLiteral("file"));
    const QCommandLineOption wait(
        QStringLiteral("wait"),
        QStringLiteral("kind: milliseconds from showing to the first reports and the screenshot "
                       "(600)."),
        QStringLiteral("ms"));
    const QCommandLineOption now(
        QStringLiteral("now"),
        QStringLiteral("The wall time to start from (ISO 8601, \"2024-01-06T23:54:50Z\"); it "
                       "runs on in real time from there."),
        QStringLiteral("time"));
    const QCommandLineOption settingsFile(
        QStringLiteral("settings-file"),
        QStringLiteral("Keep the settings, the notification schedule with them, in this file."),
        QStringLiteral("file"));
    const QCommandLineOption hideAfter(
        QStringLiteral("hide-after"),
        QStringLiteral("kind: milliseconds from showing until every window hides (the views "
                       "stay), as hiding the widgets does."),
        QStringLiteral("ms"));
    parser.addOptions({size, screenshot, mirror, components, folder, startSettings, trust, wait,
                       now, settingsFile, hideAfter});
    parser.process(app);
    // Before the notification schedule is read: its dates are on this clock.
    if (parser.isSet(now)) {
        const QDateTime start = QDateTime::fromString(parser.value(now), Qt::ISODateWithMs);
        if (!start.isValid())
            parser.showHelp(2);
        clock.setWallOffset(
            std::chrono::milliseconds(QDateTime::currentDateTimeUtc().msecsTo(start)));
    }
    if (parser.isSet(settingsFile)) {
        settings = std::make_unique<Brannox::UserDefaults>(parser.value(settingsFile));
        Brannox::UserDefaults::setStandard(settings.get());
    }
    // Before any notification centre: a listed alarm schedules nothing.
    if (parser.positionalArguments() == QStringList{QStringLiteral("kinds")})
        return WidgetHost::printKinds();
    Brannox::FreedesktopNotificationCenter notifications(QDBusConnection::sessionBus(), *settings);
    Brannox::WidgetsContext::shared().setNotificationCenter(&notifications);
    const auto uninstall =
        qScopeGuard([] { Brannox::WidgetsContext::shared().setNotificationCenter(nullptr); });

    if (parser.isSet(startSettings)) {
        const QJsonDocument json = QJsonDocument::fromJson(parser.value(startSettings).toUtf8());
        if (!json.isObject())
            parser.showHelp(2);
        const QJsonObject values = json.object();
        for (auto it = values.begin(); it != values.end(); ++it)
            settings->setObject(it.key(), it.value().toVariant());
    }
    std::unique_ptr<Brannox::NetworkSession> session;
    Brannox::NetworkSession* previousSession = nullptr;
    if (parser.isSet(trust)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!tls.addCaCertificates(parser.value(trust))) {
            qWarning("No certificate in %s", qPrintable(parser.value(trust)));
            return 2;
        }
        session =
            std::make_unique<Brannox::NetworkSession>(Brannox::NetworkStatusMonitor::shared());
        session->setSslConfiguration(tls);
        previousSession = Brannox::NetworkSession::setShared(session.get());
    }
    const auto restoreSession = qScopeGuard([&session, previousSession] {
        if (session)
            Brannox::NetworkSession::setShared(previousSession);
    });

    const QStringList modes = parser.positionalArguments();
    Brannox::Components stored;
    if (parser.isSet(components)) {
        const QJsonDocument json = QJsonDocument::fromJson(parser.value(components).toUtf8());
        if (!json.isObject())
            parser.showHelp(2);
        stored = Brannox::componentsFromJson(json.object());
    }
    if (modes.size() == 2 && modes.first() == QLatin1String("kind")) {
        std::optional<Brannox::WidgetSizeType> only;
        if (parser.isSet(size)) {
            only = Brannox::fromRaw<Brannox::WidgetSizeType>(parser.value(size));
            if (!only)
                parser.showHelp(2);
        }
        const int delay = parser.isSet(wait) ? parser.value(wait).toInt() : 600;
        if (delay <= 0)
            parser.showHelp(2);
        std::optional<int> hideDelay;
        if (parser.isSet(hideAfter)) {
            hideDelay = parser.value(hideAfter).toInt();
            if (*hideDelay <= 0)
                parser.showHelp(2);
        }
        return WidgetHost::runKind(modes.at(1), only, parser.isSet(mirror),
                                   parser.value(screenshot), stored, delay, hideDelay);
    }
    if (modes.size() == 2 && modes.first() == QLatin1String("options"))
        return WidgetHost::runOptions(modes.at(1), parser.value(folder), parser.value(screenshot),
                                      stored);
    if (modes.size() == 1 && modes.first() == QLatin1String("sample-widgets"))
        return WidgetHost::runSampleWidgets(parser.value(screenshot));
    if (modes.size() > 1)
        parser.showHelp(2);
    if (modes.size() == 1 && modes.first() == QLatin1String("controls-gallery"))
        return runGallery(parser.value(screenshot));
    if (modes.size() == 1)
        parser.showHelp(2);

    const QString dimensions = parser.isSet(size) ? parser.value(size) : QStringLiteral("330x330");
    const QStringList dims = dimensions.split(QLatin1Char('x'));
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
