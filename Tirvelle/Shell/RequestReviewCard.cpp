#include "Tirvelle/Shell/RequestReviewCard.h"

namespace Tirvelle {

RequestReviewCard::RequestReviewCard(QQmlComponent* content, Answers answers,
                                     std::function<void()> onClose, QObject* parent)
    : Brannox::NotificationWidget(content, std::move(onClose), parent)
    , m_answers(std::move(answers))
{}

void RequestReviewCard::answerHappy()
{
    // The answer may outlive the card: removing it deletes it later.
    const auto happy = m_answers.happy;
    setDeleted(true);
    if (happy)
        happy();
}

void RequestReviewCard::answerUnhappy()
{
    const auto unhappy = m_answers.unhappy;
    setDeleted(true);
    if (unhappy)
        unhappy();
}

} // namespace Tirvelle
