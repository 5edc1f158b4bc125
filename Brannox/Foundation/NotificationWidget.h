#pragma once

#include "Brannox/Foundation/BaseWidget.h"

#include <QPointer>
#include <QQmlComponent>

#include <functional>

namespace Brannox {

/// A transient card placed on the desktop like a medium widget, showing any content the
/// application supplies, with a close button in its top-trailing corner. It has no stored form
/// and is never a gallery preview: it has no `WidgetRegistry` row, so the stored widget list
/// skips it and it has no real copy.
class NotificationWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Notification cards are made by the application")
    Q_PROPERTY(QQmlComponent* content READ content CONSTANT)

public:
    /// `content` builds the card's content each time its view is made (not owned; it must
    /// outlive the card's views). `onClose` runs after the user closed the card.
    explicit NotificationWidget(QQmlComponent* content, std::function<void()> onClose = {},
                                QObject* parent = nullptr);

    QQmlComponent* content() const { return m_content; }
    const std::function<void()>& onClose() const { return m_onClose; }
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    QString title() const override { return {}; }
    QString subtitle() const override { return {}; }
    QList<WidgetSizeType> supportedSizeTypes() const override;
    QUrl viewUrl() const override;
    std::unique_ptr<BaseWidget> realCopy() const override { return nullptr; }

    /// The close button: removes the card (`isDeleted`), then runs `onClose`.
    Q_INVOKABLE void close();

private:
    static WidgetWindow cardWindow();

    QPointer<QQmlComponent> m_content;
    std::function<void()> m_onClose;
};

} // namespace Brannox
