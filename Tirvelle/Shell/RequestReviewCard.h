#pragma once

#include "Brannox/Foundation/NotificationWidget.h"

#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Tirvelle {

/// The card that asks how the user likes the application; its view answers through it.
class RequestReviewCard : public Brannox::NotificationWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the review prompt")

public:
    struct Answers
    {
        std::function<void()> happy;
        std::function<void()> unhappy;
    };

    RequestReviewCard(QQmlComponent* content, Answers answers, std::function<void()> onClose,
                      QObject* parent = nullptr);

    /// Each removes the card first, then runs its answer.
    Q_INVOKABLE void answerHappy();
    Q_INVOKABLE void answerUnhappy();

private:
    Answers m_answers;
};

} // namespace Tirvelle
