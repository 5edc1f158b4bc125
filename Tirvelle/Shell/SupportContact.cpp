/*
 * Starts a support mail, first offering an update when one is available. contactSupport asks
 * through askUpdate, which defaults to a message box. The answer cancels, opens the download page,
 * or goes on to build a mailto URL, with the system report as the body when there is one. The URL
 * is handed to openUrl.
 */
#include "Tirvelle/Shell/SupportContact.h"

#include "Tirvelle/Shell/QuestionBox.h"
#include "Tirvelle/Shell/SystemReport.h"
#include "Tirvelle/Shell/UpdateManager.h"

namespace Tirvelle {

SupportContact::SupportContact(Environment environment)
    : m_environment(std::move(environment))
{
    // With no question callback given, the built-in message box asks.
    if (!m_environment.askUpdate)
        m_environment.askUpdate = askWithMessageBox;
}

void SupportContact::contactSupport()
{
    // Without an update manager or an available version, no question is asked and the mail is
    // composed at once.
    if (m_environment.updates && m_environment.updates->availableVersion()) {
        switch (m_environment.askUpdate()) {
        case UpdateAnswer::cancel:
            return;
        case UpdateAnswer::update:
            m_environment.updates->openDownloadPage();
            return;
        case UpdateAnswer::contactUs:
            break;
        }
    }
    // With no report callback, the body is empty.
    const QString body = m_environment.report ? m_environment.report().text() : QString();
    composeSupportMail(kAddress, kSubject, body);
}

void SupportContact::composeSupportMail(const QString& address, const QString& subject,
                                        const QString& body)
{
    const std::optional<QUrl> url = mailUrl(address, subject, body);
    // Nothing opens when the URL is invalid or no opener is set.
    if (url && m_environment.openUrl)
        m_environment.openUrl(*url);
}

std::optional<QUrl> SupportContact::mailUrl(const QString& address, const QString& subject,
                                            const QString& body)
{
    // '@' stays literal in the address. Subject and body are fully encoded, so an '&' or '?'
    // inside them cannot split the query.
    const QByteArray text = "mailto:" + QUrl::toPercentEncoding(address, "@") +
                            "?subject=" + QUrl::toPercentEncoding(subject) +
                            "&body=" + QUrl::toPercentEncoding(body);
    // Parsed strictly; an invalid result gives no URL.
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QuestionBox SupportContact::updateQuestion()
{
    QuestionBox box;
    box.text = QStringLiteral("Update available!");
    box.informativeText = QStringLiteral(
        "Hey, there’s an update available that might solve your issue! Want to update now?");
    box.buttons = {QStringLiteral("Cancel"), QStringLiteral("Update"),
                   QStringLiteral("Contact Us")};
    // Both default and cancel are button 0, "Cancel", matching the button order above.
    box.defaultButton = 0;
    box.cancelButton = 0;
    return box;
}

// Index 1 is Update and 2 is Contact Us; any other index, including an unexpected one, is cancel.
SupportContact::UpdateAnswer SupportContact::answerOf(int button)
{
    switch (button) {
    case 1:
        return UpdateAnswer::update;
    case 2:
        return UpdateAnswer::contactUs;
    default:
        return UpdateAnswer::cancel;
    }
}

SupportContact::UpdateAnswer SupportContact::askWithMessageBox()
{
    QuestionBox box = updateQuestion();
    return answerOf(box.exec().button);
}

} // namespace Tirvelle
