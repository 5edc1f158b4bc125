#pragma once

#include "Brannox/Foundation/UserDefault.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlComponent;
class QQmlEngine;

namespace Brannox {
class BaseWidget;
class Clock;
} // namespace Brannox

namespace Tirvelle {

class RequestReviewCard;

/// Asks once, one calendar day after the first start, how the user likes the application: a
/// card on the desktop with a happy and an unhappy answer. Only a sandboxed build asks.
class RequestReviewPlugin : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kInitialDateKey = QLatin1StringView("requestReviewInitialDate");
    static constexpr auto kWasShownKey = QLatin1StringView("requestReviewWasShown");
    static constexpr auto kFeedbackUrlKey = QLatin1StringView("feedbackURL");

    struct Environment
    {
        Brannox::UserDefaults& defaults;
        Brannox::Clock& clock;
        QQmlEngine& engine;
        /// Places a card on the desktop like a new widget and takes it.
        std::function<void(Brannox::BaseWidget*)> addWidget;
        std::function<void()> showConfetti;
        std::function<void()> contactSupport;
        std::function<void(const QUrl&)> openUrl;
        /// "Let's Make Things Right!": true for "Email Us". The default asks with a message box.
        std::function<bool()> askToEmail;
    };

    /// Stores the first start's moment (later starts keep the stored one).
    explicit RequestReviewPlugin(Environment environment, QObject* parent = nullptr);
    ~RequestReviewPlugin() override;

    /// Shows the card now or at its due time; nothing outside a sandboxed build or once shown.
    void install(bool sandboxed);

    QDateTime dueDate() const;
    bool isScheduled() const { return m_scheduled; }

    static bool askWithMessageBox();

private:
    void show();

    Environment m_environment;
    Brannox::UserDefault<QDateTime> m_initialDate;
    Brannox::UserDefault<bool> m_wasShown;
    Brannox::UserDefault<QString> m_feedbackUrl;
    std::unique_ptr<QQmlComponent> m_content;
    bool m_scheduled = false;
};

} // namespace Tirvelle
