#include "Tirvelle/Platform/InertHotKeyService.h"
#include "Tirvelle/Platform/SingleInstance.h"
#include "Tirvelle/Platform/SystemTrayStatusItem.h"
#include "Tirvelle/Platform/TerminationSignals.h"
#include "Tirvelle/Platform/XcbDesktopServer.h"
#include "Tirvelle/Platform/XcbHotKeyService.h"
#include "Tirvelle/Platform/XcbPointerPressMonitor.h"
#include "Tirvelle/Platform/XdgAutostartLaunchAtLogin.h"
#include "Tirvelle/Settings/SettingsContext.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/AppDelegate.h"
#include "Tirvelle/Shell/FirstFrameLog.h"
#include "Tirvelle/Shell/LocalAnalyticsSink.h"
#include "Tirvelle/Shell/SceneGraphSettings.h"
#include "Tirvelle/Shell/SystemPreferencesActionIntent.h"

#include "Brannox/Controls/AppearancePalette.h"
#include "Brannox/Controls/KeyWindowNotifier.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StorageNotice.h"
#include "Brannox/Foundation/SystemPreferences.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Notes/NotesReader.h"
#include "Brannox/Platform/DesktopSettingsTool.h"
#include "Brannox/Platform/ForkingRelauncher.h"
#include "Brannox/Platform/FreedesktopNotificationCenter.h"
#include "Brannox/Platform/JournalLogSink.h"
#include "Brannox/Platform/LazySoundPlayer.h"
#include "Brannox/Platform/NetworkManagerStatusMonitor.h"
#include "Brannox/Platform/PortalAppearance.h"
#include "Brannox/Platform/ProcSystemStatistics.h"
#include "Brannox/Platform/SystemClock.h"
#include "Brannox/Platform/X11CompositingManager.h"
#include "Brannox/Platform/X11KeyboardFocus.h"
#include "Brannox/Weather/OfflineGeocoder.h"

#include <QDBusConnection>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// What the process is about to end with is handed to the notification server before it ends.
void deliverBeforeExit(Brannox::FreedesktopNotificationCenter& center,
                       const Brannox::NotificationRequest& request)
{
    QEventLoop loop;
    QObject::connect(&center, &Brannox::FreedesktopNotificationCenter::delivered, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    center.deliver(request);
    loop.exec();
}

// A start that fails on its own folder is shown on the desktop, not only in the log.
void tellBeforeExit(const QString& why)
{
    Brannox::UserDefaults memory;
    Brannox::FreedesktopNotificationCenter center(QDBusConnection::sessionBus(), memory);
    Brannox::NotificationRequest request;
    request.identifier = QStringLiteral("tirvelle.startFailed");
    request.content.title = QCoreApplication::translate("main", "Tirvelle could not start");
    request.content.body = why;
    deliverBeforeExit(center, request);
}

// Saves that fail at quit are told while the notification centre can still show them, and
// the process then ends with a failure.
int tellUnsavedAtQuit(int status, Brannox::FreedesktopNotificationCenter& center)
{
    // The list written at quit is still in the settings store; the notes' saves are still on
    // their reading thread: their outcome is known once both are written.
    (void)Brannox::UserDefaults::standard().flush();
    Brannox::NotesReader::finish();
    // Those answers may have dropped views (a note list read again drops its rows, popovers
    // among them), which Qt hands to the application to delete later: they go now, while the
    // application and their engine are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto unsaved = Brannox::StorageNotice::shared().unsaved();
    if (unsaved.isEmpty())
        return status;
    for (const auto& each : unsaved) {
        const QString line = QStringLiteral("Not saved at quit: %1: %2").arg(each.what, each.why);
        qCritical("%s", qPrintable(line));
        Brannox::Sherlog::error(line);
    }
    if (const auto notice = Brannox::StorageNotice::shared().unsavedNotice())
        deliverBeforeExit(center, *notice);
    return status == 0 ? 1 : status;
}

std::atomic<bool> g_loopReturned{false};
Tirvelle::AppDelegate* g_delegate = nullptr;
QtMessageHandler g_nextMessageHandler = nullptr;
QLoggingCategory::CategoryFilter g_nextCategoryFilter = nullptr;
// What the user's logging rules say of plain warnings (those of the category "default").
std::atomic<bool> g_plainWarningsShown{true};

// The display connection broke: Qt's xcb platform ends the process with exit(1) from inside
// the event loop, so no quit comes. What waits is written here; nothing in it reaches the
// display, QML or an event loop.
void writeWhatWaitsAtExit()
{
    // Only the UI thread may touch the widgets and views (Xlib may exit from another one).
    if (g_loopReturned || !g_delegate || QThread::currentThread() != qApp->thread())
        return;
    Brannox::StorageNotice::shared().holdNotices();
    Brannox::Sherlog::error(QStringLiteral("The display connection broke: writing what waits "
                                           "before the process ends"));
    g_delegate->writeWhatWaits();
}

// Qt says the X connection broke right before it calls exit(1) ("The X11 connection broke
// (error %d). Did the X11 server die?", or "The X11 connection broke: %s (code %d)" through
// Xlib). An exit handler installed now is the last one installed, so it runs first in exit(),
// before any static object (ours or Qt's) is destroyed; one installed at start would run after
// those made since.
void watchForTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool plainWarning =
        type == QtWarningMsg && (!context.category || qstrcmp(context.category, "default") == 0);
    // Plain warnings always come here (keepPlainWarningsComing); the rules still decide whether
    // they are shown.
    if (g_nextMessageHandler && (!plainWarning || g_plainWarningsShown))
        g_nextMessageHandler(type, context, message);
    if (!plainWarning || !message.startsWith(u"The X11 connection broke"))
        return;
    static std::once_flag installed;
    std::call_once(installed, [] { std::atexit(&writeWhatWaitsAtExit); });
}

// Logging rules (QT_LOGGING_RULES, a qtlogging.ini) that switch plain warnings off would stop
// Qt's "The X11 connection broke" before any message handler: Qt drops a plain message whose
// category is off before it calls one. The category is kept on, and what the rules decided is
// applied in watchForTheDisplay instead. Qt calls this for every category, whenever the rules
// are read.
void keepPlainWarningsComing(QLoggingCategory* category)
{
    if (g_nextCategoryFilter)
        g_nextCategoryFilter(category);
    if (qstrcmp(category->categoryName(), "default") != 0)
        return;
    g_plainWarningsShown = category->isWarningEnabled();
    category->setEnabled(QtWarningMsg, true);
}

} // namespace

int main(int argc, char* argv[])
{
    // Never the shared OpenGL context at start: the first web view makes it (Brannox/Web).
    Tirvelle::SceneGraphSettings::applyForProcess();
    // Every wait and tick of the framework and the application runs on this clock.
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    g_nextMessageHandler = qInstallMessageHandler(&watchForTheDisplay);
    g_nextCategoryFilter = QLoggingCategory::installFilter(&keepPlainWarningsComing);
    QGuiApplication app(argc, argv);
    // Whatever is still to be deleted later when the objects below have gone (a view dropped
    // after the event loop, a window its owner let go on its way out) goes before the
    // application: Qt parents such objects to the application, whose own end would destroy
    // windows and popovers with the GUI already gone.
    const auto deleteLeftovers =
        qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    // First at quit: what fails from now on is told once, at the end (tellUnsavedAtQuit).
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [] { Brannox::StorageNotice::shared().holdNotices(); });
    // The desktop entry hands over addresses of the application's scheme ("%u"); the app has no
    // options of its own (Qt's own are taken out above). Anything else is refused before it
    // could be stored or forwarded to a running copy as an address.
    const QStringList urls = QCoreApplication::arguments().mid(1);
    for (const QString& argument : urls) {
        if (!Tirvelle::AppDelegate::isAddress(argument)) {
            QString shown = argument;
            // One line, whatever was typed.
            std::replace_if(
                shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x20; }, u'?');
            std::fprintf(stderr,
                         "tirvelle: \"%s\" is not a tirvelle:// address, the only thing "
                         "it takes\n",
                         qPrintable(shown));
            return 2;
        }
    }
    QGuiApplication::setApplicationName(QStringLiteral("tirvelle"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tirvelle"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TIRVELLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tirvelle.Tirvelle"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Tirvelle::FirstFrameLog::installFromEnvironment();
    // Log lines go to the journal (standard error without one).
    Brannox::Sherlog::setSink(std::make_shared<Brannox::JournalLogSink>());

    Tirvelle::SingleInstance instance(
        QStringLiteral("org.tirvelle.Tirvelle"),
        QFileInfo(Brannox::UserDefaults::standardFilePath()).absolutePath());
    switch (instance.claim(urls)) {
    case Tirvelle::SingleInstance::Role::Primary:
        break;
    case Tirvelle::SingleInstance::Role::Secondary:
        return 0;
    case Tirvelle::SingleInstance::Role::Failed: {
        const QString why =
            QStringLiteral("Tirvelle does not start: ") + instance.failure() +
            QStringLiteral(" (not starting what could be a second copy on the same settings)");
        qCritical("%s", qPrintable(why));
        Brannox::Sherlog::error(why);
        tellBeforeExit(instance.failure());
        return 1;
    }
    }

    Tirvelle::TerminationSignals termination;
    // exit(), not quit(): quit() first closes every window one by one, and a window that goes
    // while that list is walked (one closing early in start-up) brings the process down.
    // aboutToQuit still comes, so every save at quit still runs.
    QObject::connect(&termination, &Tirvelle::TerminationSignals::terminationRequested, &app,
                     [] { QCoreApplication::exit(0); });

    // Every shared service gets its backend here, before anything uses it.
    Brannox::UserDefaults settings(Brannox::UserDefaults::standardFilePath());
    Brannox::UserDefaults::setStandard(&settings);

    // Usage events stay on this machine.
    Tirvelle::AnalyticsSink::install({Tirvelle::LocalAnalyticsSink::makeStandard()});

    // The desktop's light or dark appearance and accent colour, followed by every view.
    Brannox::PortalAppearance appearance;
    Brannox::Appearance::setCurrent(&appearance);
    Brannox::AppearancePalette palette(Brannox::Appearance::current());

    Brannox::FreedesktopNotificationCenter notifications(QDBusConnection::sessionBus(),
                                                         Brannox::UserDefaults::standard());
    Brannox::WidgetsContext::shared().setNotificationCenter(&notifications);
    // Told now, not at the first change that would be lost.
    (void)settings.checkWritable();

    // QtMultimedia comes in with the first sound a widget plays.
    Brannox::LazySoundPlayer sounds;
    Brannox::SoundPlayer::setShared(&sounds);

    Brannox::X11CompositingManager compositing;
    Brannox::CompositingManager::setCurrent(&compositing);
    Brannox::X11KeyboardFocus keyboardFocus;
    Brannox::KeyboardFocus::setCurrent(&keyboardFocus);
    Brannox::KeyWindowNotifier keyWindows(true);
    Brannox::KeyWindowNotifier::setShared(&keyWindows);
    Brannox::NetworkManagerStatusMonitor network;
    Brannox::NetworkStatusMonitor::setShared(&network);
    Brannox::ProcSystemStatistics systemStatistics;
    Brannox::SystemStatistics::setShared(&systemStatistics);
    Brannox::OfflineGeocoder geocoder;
    Brannox::Geocoder::setShared(&geocoder);

    Brannox::SystemPreferences systemPreferences(
        std::make_shared<Brannox::DesktopSettingsTool>(),
        std::make_shared<Brannox::ForkingRelauncher>(),
        [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    Brannox::SystemPreferences::setShared(&systemPreferences);
    Tirvelle::SystemPreferencesActionIntent systemPreferencesAction(systemPreferences);
    systemPreferencesAction.registerOn(QDBusConnection::sessionBus());

    std::unique_ptr<Tirvelle::DesktopServer> desktopServer;
    if (auto server = Tirvelle::XcbDesktopServer::create())
        desktopServer = std::move(*server);
    else
        qWarning("Widgets stay off: %s", qPrintable(server.error().text));
    std::unique_ptr<Tirvelle::HotKeyService> hotKeys;
    if (auto service = Tirvelle::XcbHotKeyService::create())
        hotKeys = std::move(*service);
    else
        hotKeys = std::make_unique<Tirvelle::InertHotKeyService>(service.error().text);
    std::unique_ptr<Tirvelle::PointerPressMonitor> pointerPresses;
    if (auto monitor = Tirvelle::XcbPointerPressMonitor::create())
        pointerPresses = std::move(*monitor);
    else
        qWarning("The side panel closes only from the tray: %s", qPrintable(monitor.error().text));
    Tirvelle::SystemTrayStatusItem statusItem;
    Tirvelle::XdgAutostartLaunchAtLogin launchAtLogin;
    Tirvelle::AppDelegate delegate({.statusItem = statusItem,
                                    .hotKeys = *hotKeys,
                                    .launchAtLogin = launchAtLogin,
                                    .desktopServer = desktopServer.get(),
                                    .compositing = compositing,
                                    .pointerPresses = pointerPresses.get()});
    // Before the widgets are written: the notes' answers still on their way land first, so a
    // widget whose note was deleted a moment ago (its successor read behind a slow write) is
    // stored on the note it moves on to. The quit waits for those writes anyway.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { Brannox::NotesReader::finish(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &Tirvelle::AppDelegate::applicationWillTerminate);
    QObject::connect(&instance, &Tirvelle::SingleInstance::reopenRequested, &delegate,
                     &Tirvelle::AppDelegate::applicationShouldHandleReopen);
    QObject::connect(&instance, &Tirvelle::SingleInstance::openUrlsRequested, &delegate,
                     &Tirvelle::AppDelegate::openUrls);
    // A settings page this desktop lacks opens in the application's own settings.
    QObject::connect(&systemPreferences, &Brannox::SystemPreferences::ownSettingsRequested,
                     &delegate, [&delegate](const QString& tab) {
                         delegate.openPreferences(Tirvelle::SettingsContext::pageForSystemTab(tab));
                     });
    QTimer::singleShot(0, &delegate, [&delegate, urls] {
        delegate.applicationDidFinishLaunching();
        if (!urls.isEmpty())
            delegate.openUrls(urls);
    });
    g_delegate = &delegate;
    int status = QGuiApplication::exec();
    g_loopReturned = true;
    status = tellUnsavedAtQuit(status, notifications);
    Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
    return status;
}
