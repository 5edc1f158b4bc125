/*
 * Holds process-wide widget settings in one lazily created object and forwards local-notification
 * requests to an installed notification centre. Responses from the centre are cached under a mutex
 * and then emitted, so a new observer is handed the latest response at once and every later one
 * through the signal.
 */
#include "Brannox/Foundation/WidgetsContext.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Resources/ColorResource.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QTimer>

#include <cstdio>

namespace Brannox {

namespace {

// Set only by shared(), so made() can tell from any thread whether the context exists without
// creating it.
std::atomic<WidgetsContext*> g_made{nullptr};

} // namespace

WidgetsContext::WidgetsContext(QObject* parent)
    : QObject(parent)
    , m_defaultColor(ColorResource{QStringLiteral("AccentColor")}.color())
{}

WidgetsContext& WidgetsContext::shared()
{
    // Made once, on first use from any thread, and kept for the life of the process.
    static WidgetsContext* instance = [] {
        auto* context = new WidgetsContext;
        // Moved to the application's thread so its timers and connected slots run there even when
        // the first call comes from another thread. Without an application yet, it stays on the
        // calling thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            context->moveToThread(app->thread());
        g_made = context;
        return context;
    }();
    return *instance;
}

WidgetsContext* WidgetsContext::made()
{
    return g_made.load();
}

WidgetsContext* WidgetsContext::create(QQmlEngine*, QJSEngine*)
{
    WidgetsContext* context = &shared();
    // C++ ownership stops the QML engine from deleting the shared object when it collects garbage.
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

QColor WidgetsContext::defaultColor() const
{
    return m_defaultColor;
}

void WidgetsContext::setDefaultColor(const QColor& color)
{
    if (m_defaultColor == color)
        return;
    m_defaultColor = color;
    Q_EMIT defaultColorChanged();
}

bool WidgetsContext::isSandboxed() const
{
    return m_isSandboxed;
}

void WidgetsContext::setSandboxed(bool sandboxed)
{
    // exchange writes and reads in one atomic step, so the signal fires only when the value
    // actually changed.
    if (m_isSandboxed.exchange(sandboxed) == sandboxed)
        return;
    Q_EMIT isSandboxedChanged();
}

void WidgetsContext::setNotificationCenter(NotificationCenter* center)
{
    // The previous centre's connection is dropped first, so only the current centre feeds
    // responses.
    disconnect(m_centerConnection);
    m_center = center;
    if (center) {
        m_centerConnection = connect(center, &NotificationCenter::responseReceived, this,
                                     &WidgetsContext::sendNotificationResponse);
    }
}

std::expected<void, QString> WidgetsContext::add(const NotificationRequest& request)
{
    if (!m_center)
        return std::unexpected(QString(kNotGranted));
    // Authorisation is asked on every call. An error from the centre passes through unchanged, and
    // a plain refusal becomes kNotGranted.
    const auto granted = m_center->requestAuthorization();
    if (!granted)
        return std::unexpected(granted.error());
    if (!*granted)
        return std::unexpected(QString(kNotGranted));
    return m_center->add(request);
}

void WidgetsContext::addAsync(const NotificationRequest& request)
{
    // The request is copied into the lambda, and this context is its receiver, so the call runs on
    // the context's thread.
    QTimer::singleShot(0, this, [this, request] {
        if (auto added = add(request); !added) {
            std::printf("%s\n", added.error().toUtf8().constData());
            std::fflush(stdout);
            Sherlog::warning(QStringLiteral("Notification %1 was not scheduled: %2")
                                 .arg(request.identifier, added.error()));
        }
    });
}

std::optional<NotificationResponse> WidgetsContext::latestNotificationResponse() const
{
    std::lock_guard lock(m_mutex);
    return m_latestResponse;
}

void WidgetsContext::sendNotificationResponse(const NotificationResponse& response)
{
    {
        // Locked in its own scope so the signal is emitted without holding the mutex. Handlers can
        // then call latestNotificationResponse() without deadlocking on the non-recursive mutex.
        std::lock_guard lock(m_mutex);
        m_latestResponse = response;
    }
    Q_EMIT notificationResponse(response);
}

} // namespace Brannox
