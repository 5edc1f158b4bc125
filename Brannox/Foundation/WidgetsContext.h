#pragma once

#include "Brannox/Foundation/NotificationCenter.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <expected>
#include <mutex>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace Brannox {

/// The framework's one shared object (`shared()`, the QML singleton `WidgetsContext`): how the
/// application hands process-wide facts to the widget kinds - the default widget colour, the
/// sandbox flag, the user's answers to local notifications - and how widgets schedule local
/// notifications. (The places weather is shown for are the weather family's:
/// `WeatherWidgetPlaces`.)
///
/// The application installs the notification centre at start (`setNotificationCenter`); its
/// responses then reach `notificationResponse` on their own.
class WidgetsContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(
        QColor defaultColor READ defaultColor WRITE setDefaultColor NOTIFY defaultColorChanged)
    Q_PROPERTY(bool isSandboxed READ isSandboxed WRITE setSandboxed NOTIFY isSandboxedChanged)

public:
    /// The text of the error when notifications are refused.
    static constexpr auto kNotGranted = QLatin1StringView("Not granted");

    static WidgetsContext& shared();
    /// The shared context when something has made it already; else none (a tool that never
    /// made one has no notification centre either).
    static WidgetsContext* made();
    static WidgetsContext* create(QQmlEngine*, QJSEngine*);

    /// The colour of widgets whose window has none; starts as the framework's "AccentColor".
    QColor defaultColor() const;
    void setDefaultColor(const QColor& color);
    bool isSandboxed() const;
    void setSandboxed(bool sandboxed);

    /// Not owned; nullptr removes it (then every request is refused).
    void setNotificationCenter(NotificationCenter* center);
    NotificationCenter* notificationCenter() const { return m_center; }

    /// Asks for authorisation, then adds the request. Errors: kNotGranted when no notification
    /// server runs, or the centre's own error.
    std::expected<void, QString> add(const NotificationRequest& request);
    /// add() on a later turn of the event loop; a failure is printed to standard output and
    /// logged as a warning, and the caller learns nothing of it.
    void addAsync(const NotificationRequest& request);

    /// The latest response, none before the first.
    std::optional<NotificationResponse> latestNotificationResponse() const;
    /// Passes a response to every observer; the installed centre's responses come here.
    void sendNotificationResponse(const NotificationResponse& response);
    /// Calls receive with the latest response (or none) at once, then with every new one, on
    /// context's thread, until context goes away. Observers test the identifier.
    template<typename Receive>
    QMetaObject::Connection observeNotificationResponses(QObject* context, Receive receive)
    {
        receive(latestNotificationResponse());
        return connect(this, &WidgetsContext::notificationResponse, context,
                       [receive](const NotificationResponse& response) mutable {
                           receive(std::optional<NotificationResponse>(response));
                       });
    }

Q_SIGNALS:
    void defaultColorChanged();
    void isSandboxedChanged();
    void notificationResponse(const Brannox::NotificationResponse& response);

private:
    explicit WidgetsContext(QObject* parent = nullptr);

    QColor m_defaultColor;
    // Also read from the statistics widget's sampling threads.
    std::atomic<bool> m_isSandboxed = false;
    NotificationCenter* m_center = nullptr;
    QMetaObject::Connection m_centerConnection;
    mutable std::mutex m_mutex;
    std::optional<NotificationResponse> m_latestResponse;
};

} // namespace Brannox
