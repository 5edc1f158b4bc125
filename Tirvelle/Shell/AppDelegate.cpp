#include "Tirvelle/Shell/AppDelegate.h"

#include "Tirvelle/Shell/WindowManager.h"

#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Notes/NotesWidgetViewModel.h"

#include <QFile>
#include <QUrl>

#include <algorithm>

namespace Tirvelle {

AppDelegate::AppDelegate(AppContext::Services services, Uptime uptime, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_uptime(std::move(uptime))
{}

AppDelegate::~AppDelegate() = default;

std::optional<qint64> AppDelegate::bootTime(const QByteArray& procStat)
{
    for (const QByteArray& line : procStat.split('\n')) {
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        return ok ? std::optional(seconds) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> AppDelegate::systemUptime()
{
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto boot = bootTime(file.readAll());
    if (!boot)
        return std::nullopt;
    return double(Brannox::Clock::shared().now().toSecsSinceEpoch() - *boot);
}

void AppDelegate::applicationDidFinishLaunching()
{
    const auto uptime = m_uptime ? m_uptime() : std::nullopt;
    if (uptime && *uptime < freshBootSeconds)
        scheduleStart(deferredStart);
    else
        startApplication();
}

void AppDelegate::scheduleStart(std::chrono::seconds delay)
{
    m_deferredStart = Brannox::Clock::shared().startSingleShot(delay, [this] {
        m_deferredStart.reset();
        startApplication();
    });
}

void AppDelegate::startApplication()
{
    if (m_context)
        return;
    m_context = std::make_unique<AppContext>(m_services);
    m_context->registerHotKeys();
    if (WidgetsScreen* screen = m_context->widgetsScreen()) {
        // Loading takes several turns of the event loop; the plug-ins come after it.
        connect(screen, &WidgetsScreen::loaded, m_context.get(), &AppContext::installPlugins,
                Qt::SingleShotConnection);
        screen->loadOrMakeDefaultContainers();
    }
    m_context->showFeatureNotice();
    m_started = true;
    Q_EMIT started();
    // Requests that came meanwhile, in their order; each may queue no more.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& request : waiting)
        request();
}

void AppDelegate::whenStarted(std::function<void()> request)
{
    if (m_started)
        request();
    else
        m_waiting.push_back(std::move(request));
}

void AppDelegate::applicationShouldHandleReopen()
{
    whenStarted([this] { m_context->windowManager().toggleMenuWindow(); });
}

bool AppDelegate::isAddress(const QString& argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("tirvelle");
}

bool AppDelegate::isContactAddress(const QString& address)
{
    // QUrl folds the scheme and the host to lower case; the raw text keeps what was asked.
    constexpr QLatin1StringView prefix("tirvelle:");
    if (!address.startsWith(prefix))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    QStringView authority = QStringView(address).mid(prefix.size());
    if (!authority.startsWith(u"//"))
        return false;
    authority = authority.mid(2);
    const auto end = std::find_if(authority.begin(), authority.end(),
                                  [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; });
    authority = authority.left(end - authority.begin());
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    if (const qsizetype port = authority.lastIndexOf(u':'); port >= 0)
        authority = authority.left(port);
    return authority == u"contact-us";
}

void AppDelegate::openUrls(const QStringList& urls)
{
    // Each contact address would make a mail: one call makes one, however many it holds.
    const QStringList considered = urls.mid(0, maximumUrls);
    const bool contact = std::any_of(considered.cbegin(), considered.cend(), &isContactAddress);
    if (contact)
        whenStarted([this] { m_context->contactSupport(); });
}

void AppDelegate::openPreferences(PreferenceTab tab)
{
    whenStarted([this, tab] { m_context->windowManager().showPreferences(tab); });
}

void AppDelegate::applicationWillTerminate()
{
    // Before the start nothing was loaded, so there is nothing to write: writing would
    // replace the stored widgets with an empty list.
    if (m_context && m_context->widgetsScreen())
        m_context->widgetsScreen()->saveWidgetsOnQuit();
}

void AppDelegate::writeWhatWaits()
{
    // The notes first: their answers still on their way may move a widget on to another note,
    // which the list then stores.
    Brannox::NotesWidgetViewModel::writeAllNow();
    Brannox::EventManager::writeAllNow();
    applicationWillTerminate();
    (void)Brannox::UserDefaults::standard().flush();
}

} // namespace Tirvelle
