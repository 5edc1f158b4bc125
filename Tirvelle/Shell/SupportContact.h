#pragma once

#include "Tirvelle/Shell/QuestionBox.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace Tirvelle {

class UpdateManager;
struct SystemReport;

/// Writing to the makers: a new mail in the user's mail program with the system report as its
/// body, after offering the update when a newer version is known. Keeps no state.
class SupportContact
{
public:
    static constexpr auto kAddress = QLatin1StringView("support@tirvelle.org");
    static constexpr auto kSubject = QLatin1StringView("Tirvelle Support");

    enum class UpdateAnswer
    {
        cancel,
        update,
        contactUs,
    };

    struct Environment
    {
        /// None when no update checker runs.
        UpdateManager* updates = nullptr;
        /// The update-available question; the default asks with a message box.
        std::function<UpdateAnswer()> askUpdate;
        std::function<SystemReport()> report;
        std::function<void(const QUrl&)> openUrl;
    };

    explicit SupportContact(Environment environment);

    void contactSupport();
    void composeSupportMail(const QString& address, const QString& subject, const QString& body);

    /// "mailto:" + address + "?subject=" + subject + "&body=" + body, each value encoded so
    /// that only unreserved characters stay: a "&cc=" in a log line cannot add a recipient.
    static std::optional<QUrl> mailUrl(const QString& address, const QString& subject,
                                       const QString& body);
    static UpdateAnswer askWithMessageBox();
    /// The update-available question, its buttons in the order "Cancel", "Update", "Contact Us".
    static QuestionBox updateQuestion();
    /// The answer of the question's button at `button`; cancel for any other.
    static UpdateAnswer answerOf(int button);

private:
    Environment m_environment;
};

} // namespace Tirvelle
