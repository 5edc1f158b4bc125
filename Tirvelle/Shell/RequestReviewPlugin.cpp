/*
 * Schedules and shows the one-time review card. install() checks the stored flag and due date, and
 * waits in day-sized steps on the injected clock when the date is ahead. show() then loads the
 * card's QML component once, wires the two answers to analytics and the environment's hooks, and
 * hands the card to the desktop. The shown flag, the first-start moment and the feedback address
 * live in the defaults store, so they persist across starts.
 */
#include "Tirvelle/Shell/RequestReviewPlugin.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/QuestionBox.h"
#include "Tirvelle/Shell/RequestReviewCard.h"

#include <QQmlComponent>

#include <algorithm>
#include <chrono>

namespace Tirvelle {

RequestReviewPlugin::RequestReviewPlugin(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_initialDate(QString(kInitialDateKey), m_environment.clock.now(), m_environment.defaults)
    , m_wasShown(QString(kWasShownKey), false, m_environment.defaults)
    , m_feedbackUrl(QString(kFeedbackUrlKey), QStringLiteral("https://tirvelle.org/feedback"),
                    m_environment.defaults)
{
    // Reading yields the stored moment, or the current time as the default on a first start;
    // writing it back stores that moment so later starts measure from the same day.
    m_initialDate.setValue(m_initialDate.value());
    if (!m_environment.askToEmail)
        m_environment.askToEmail = askWithMessageBox;
}

RequestReviewPlugin::~RequestReviewPlugin() = default;

QDateTime RequestReviewPlugin::dueDate() const
{
    // One calendar day in local time: a day with a clock change still ends at the same hour.
    return m_initialDate.value().toLocalTime().addDays(1);
}

void RequestReviewPlugin::install(bool sandboxed)
{
    if (m_wasShown.value() || !sandboxed)
        return;
    const QDateTime due = dueDate();
    if (!due.isValid())
        return;
    // A past due date, or one reached while waiting, shows the card at once. Example: a date 60
    // hours ahead waits 24, then 24, then 12 hours, checking again each time.
    const qint64 remaining = m_environment.clock.now().msecsTo(due);
    if (remaining <= 0) {
        show();
        return;
    }
    // The wait runs on steady time: asking again when it ends keeps to the wall-clock due date
    // even when the clock was set meanwhile, and a date far ahead waits a day at a time.
    constexpr qint64 kDay = 24LL * 3600 * 1000;
    m_scheduled = true;
    m_environment.clock.singleShot(std::chrono::milliseconds(std::min(remaining, kDay)), this,
                                   [this, sandboxed] {
                                       m_scheduled = false;
                                       install(sandboxed);
                                   });
}

void RequestReviewPlugin::show()
{
    if (m_wasShown.value())
        return;
    if (!m_content) {
        m_content = std::make_unique<QQmlComponent>(
            &m_environment.engine,
            QUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Shell/RequestReviewView.qml")));
        // If the component fails to load, the error is logged and the shown flag stays unset.
        if (!m_content->isReady()) {
            Brannox::Sherlog::error(m_content->errorString());
            return;
        }
    }
    RequestReviewCard::Answers answers;
    answers.happy = [this] {
        // Logs first, then opens the feedback page only when the stored address uses https, then
        // shows confetti if that hook is set.
        logAnalyticsEvent(AnalyticsEvent::review(QStringLiteral("Positive")));
        // No store to rate in: the happy answer leads to the feedback page.
        if (const QUrl url(m_feedbackUrl.value());
            url.scheme() == QLatin1String("https") && m_environment.openUrl)
            m_environment.openUrl(url);
        if (m_environment.showConfetti)
            m_environment.showConfetti();
    };
    answers.unhappy = [this] {
        logAnalyticsEvent(AnalyticsEvent::review(QStringLiteral("Negative")));
        // The question runs first and blocks in its own loop; support is contacted only on a true
        // answer.
        if (m_environment.askToEmail() && m_environment.contactSupport)
            m_environment.contactSupport();
    };
    auto* card = new RequestReviewCard(m_content.get(), std::move(answers), [] {
        logAnalyticsEvent(AnalyticsEvent::review(QStringLiteral("Skipped")));
    });
    m_environment.addWidget(card);
    // Set after the card is placed, the flag stops every later install() and show().
    m_wasShown.setValue(true);
}

bool RequestReviewPlugin::askWithMessageBox()
{
    QuestionBox box;
    box.isWarning = true;
    box.text = QStringLiteral("Let's Make Things Right!");
    box.informativeText = QStringLiteral("We're eager to hear how we can do better.");
    box.buttons = {QStringLiteral("Close"), QStringLiteral("Email Us")};
    box.defaultButton = 1;
    box.cancelButton = 0;
    // Button 1 is Email Us; Escape and closing both answer 0, so they return false.
    return box.exec().button == 1;
}

} // namespace Tirvelle
