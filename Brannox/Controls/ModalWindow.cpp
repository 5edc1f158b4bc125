/*
 * Hosts one Quick item in a frameless transparent window. setContent reparents the item and sizes
 * the window to it. A drag area behind the content moves the window, and modalDismiss closes it
 * and then runs the finish callback. Items inside reach the window through the attached
 * ModalDismissAttached object.
 */
#include "Brannox/Controls/ModalWindow.h"

#include "Brannox/Controls/WindowDragArea.h"

#include <QtMath>

namespace Brannox {

void ModalDismissAttached::modalDismiss()
{
    // The attached object's parent is the item it is attached to, and its window is looked up at
    // call time.
    auto* item = qobject_cast<QQuickItem*>(parent());
    if (auto* window = item ? qobject_cast<ModalWindow*>(item->window()) : nullptr)
        window->modalDismiss();
}

ModalWindow::ModalWindow(QWindow* parent)
    : QQuickWindow(parent)
    , m_dragArea(new WindowDragArea(contentItem()))
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QSurfaceFormat surface = format();
    // The alpha channel is requested in the surface format so that the transparent colour shows
    // through.
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    // Behind everything the content adds, so only presses nothing else takes move the window.
    m_dragArea->setZ(-1);
    // The drag area is kept the size of the root item, so the whole background can be pressed.
    auto fill = [this] { m_dragArea->setSize(contentItem()->size()); };
    connect(contentItem(), &QQuickItem::widthChanged, this, fill);
    connect(contentItem(), &QQuickItem::heightChanged, this, fill);
}

ModalWindow::~ModalWindow() = default;

ModalWindow* ModalWindow::makeModal(QQuickItem* content, std::function<void()> onFinish)
{
    auto* window = new ModalWindow;
    window->setContent(content);
    window->setOnFinish(std::move(onFinish));
    return window;
}

void ModalWindow::setContent(QQuickItem* content)
{
    if (m_content == content)
        return;
    // The old content's size signals stop resizing this window, and it is unparented only if it
    // still sits in this window.
    disconnect(m_widthConnection);
    disconnect(m_heightConnection);
    if (m_content && m_content->parentItem() == contentItem())
        m_content->setParentItem(nullptr);
    m_content = content;
    if (content) {
        content->setParentItem(contentItem());
        m_widthConnection =
            connect(content, &QQuickItem::implicitWidthChanged, this, &ModalWindow::fitContent);
        m_heightConnection =
            connect(content, &QQuickItem::implicitHeightChanged, this, &ModalWindow::fitContent);
        fitContent();
    }
    Q_EMIT contentChanged();
}

void ModalWindow::fitContent()
{
    if (!m_content)
        return;
    // The implicit size wins, and content without one (0) keeps its explicit size. The window
    // rounds up, so a width of 100.4 gives 101.
    const qreal width =
        m_content->implicitWidth() > 0 ? m_content->implicitWidth() : m_content->width();
    const qreal height =
        m_content->implicitHeight() > 0 ? m_content->implicitHeight() : m_content->height();
    m_content->setSize(QSizeF(width, height));
    resize(qCeil(width), qCeil(height));
}

bool ModalWindow::isMovableByWindowBackground() const
{
    return m_dragArea->isEnabled();
}

void ModalWindow::setMovableByWindowBackground(bool movable)
{
    if (m_dragArea->isEnabled() == movable)
        return;
    m_dragArea->setEnabled(movable);
    Q_EMIT movableByWindowBackgroundChanged();
}

void ModalWindow::modalDismiss()
{
    close();
    Q_EMIT finished();
    // Last: the finish action may let go of this window.
    if (const std::function<void()> onFinish = m_onFinish)
        onFinish();
}

ModalDismissAttached* ModalWindow::qmlAttachedProperties(QObject* object)
{
    return new ModalDismissAttached(object);
}

} // namespace Brannox
