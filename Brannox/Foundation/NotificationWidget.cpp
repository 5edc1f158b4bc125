/*
 * Implements the transient card. It is fixed to the medium size and shown by a bundled QML view.
 * When closed, it marks itself deleted and then runs the caller's action.
 */
#include "Brannox/Foundation/NotificationWidget.h"

namespace Brannox {

NotificationWidget::NotificationWidget(QQmlComponent* content, std::function<void()> onClose,
                                       QObject* parent)
    : BaseWidget(cardWindow(), parent)
    , m_content(content)
    , m_onClose(std::move(onClose))
{}

WidgetWindow NotificationWidget::cardWindow()
{
    // Starts from the default window and sets the medium size, the only size `supportedSizeTypes`
    // offers.
    WidgetWindow window = WidgetWindow::defaultWindow();
    window.setSizeType(WidgetSizeType::medium);
    return window;
}

QList<WidgetSizeType> NotificationWidget::supportedSizeTypes() const
{
    return {WidgetSizeType::medium};
}

QUrl NotificationWidget::viewUrl() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Foundation/NotificationWidgetView.qml"));
}

void NotificationWidget::close()
{
    // Whoever watches the flag may drop the card at once; the action must survive that.
    const std::function<void()> onClose = m_onClose;
    setDeleted(true);
    // A card made without an action just disappears; the empty function is skipped.
    if (onClose)
        onClose();
}

} // namespace Brannox
