#include "Tirvelle/Shell/AppDelegate.h"

#include "Tirvelle/Shell/WindowManager.h"

#include "Brannox/Foundation/Clock.h"

#include <QFile>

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
    if (WidgetsScreen* screen = m_context->widgetsScreen())
        screen->loadOrMakeDefaultContainers();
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

void AppDelegate::openUrls(const QList<QUrl>& urls)
{
    whenStarted([this, urls] {
        for (const QUrl& url : urls) {
            if (url.scheme() != QLatin1StringView("tirvelle"))
                continue;
            if (url.host() == QLatin1StringView("contact-us"))
                m_context->contactSupport();
        }
    });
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

} // namespace Tirvelle
