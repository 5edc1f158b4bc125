/*
 * Implements the parts common to every widget model: the constructors settle the window and hook
 * the colour to its two sources. The published setters and `setWindow` announce their changes, and
 * shown-view counting drives `onShownChanged`. Titles, sizes, copies and view locations come from
 * the class's `WidgetRegistry` row. `makeWidgetView` wraps the content view in a `WidgetFrame`
 * whose item is owned by the caller.
 */
#include "Brannox/Foundation/BaseWidget.h"

#include "Brannox/Foundation/Appearance.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace Brannox {

const QList<WidgetSizeType>& BaseWidget::defaultSizeTypes()
{
    static const QList<WidgetSizeType> sizes{WidgetSizeType::small, WidgetSizeType::medium,
                                             WidgetSizeType::large};
    return sizes;
}

const QList<WidgetSizeType>& BaseWidget::sizeTypesUpToXLarge()
{
    static const QList<WidgetSizeType> sizes{WidgetSizeType::small, WidgetSizeType::medium,
                                             WidgetSizeType::large, WidgetSizeType::xLarge};
    return sizes;
}

const QList<WidgetSizeType>& BaseWidget::allSizeTypes()
{
    // One array: the ends of two temporaries make no range.
    static const QList<WidgetSizeType> sizes = [] {
        const auto cases = allCases<WidgetSizeType>();
        return QList<WidgetSizeType>(cases.begin(), cases.end());
    }();
    return sizes;
}

// The Bool is ignored; the widget starts from the default window.
BaseWidget::BaseWidget(bool, QObject* parent)
    : BaseWidget(WidgetWindow::defaultWindow(), parent)
{}

BaseWidget::BaseWidget(const Components& components, QObject* parent)
    : BaseWidget(WidgetWindow::fromComponents(components), parent)
{}

BaseWidget::BaseWidget(WidgetWindow window, QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
{
    // The colour follows the default colour (for a widget without its own) and the appearance
    // (palette colours have a light and a dark variant).
    connect(&WidgetsContext::shared(), &WidgetsContext::defaultColorChanged, this,
            &BaseWidget::updateColor);
    // `Appearance::current()` is always the same proxy, so this one connection outlasts installing
    // a new appearance.
    connect(&Appearance::current(), &Appearance::changed, this, &BaseWidget::updateColor);
    // The colour is seeded here so that `updateColor` emits only on a real change.
    m_color = color();
}

BaseWidget::~BaseWidget() = default;

void BaseWidget::setWindow(WidgetWindow window)
{
    // Like every published value, each assignment is announced: a window has no equality.
    m_window = std::move(window);
    // The order is `windowChanged`, then the colour's own signal if the colour moved, then
    // `changed`.
    Q_EMIT windowChanged();
    updateColor();
    publish();
}

void BaseWidget::setDeleted(bool deleted)
{
    setPublished(this, m_isDeleted, deleted, &BaseWidget::isDeletedChanged);
}

void BaseWidget::setPreview(bool preview)
{
    setPublished(this, m_isPreview, preview, &BaseWidget::isPreviewChanged);
}

void BaseWidget::viewShown()
{
    // Only the first view (count 0 to 1) emits. With two views, the second call raises the count
    // to 2 and returns.
    if (++m_shownViews > 1)
        return;
    onShownChanged();
    Q_EMIT isShownChanged();
}

void BaseWidget::viewHidden()
{
    // A view that says it went away twice must not hide the others.
    if (m_shownViews == 0 || --m_shownViews > 0)
        return;
    // Reached only when the count falls from 1 to 0.
    onShownChanged();
    Q_EMIT isShownChanged();
}

Components BaseWidget::components() const
{
    return m_window.components();
}

QColor BaseWidget::color() const
{
    // The window's own colour wins over the default colour.
    if (const auto& own = m_window.color())
        return own->color();
    return WidgetsContext::shared().defaultColor();
}

void BaseWidget::updateColor()
{
    const QColor now = color();
    // A default-colour change emits nothing for a widget whose window has its own colour.
    if (now == m_color)
        return;
    m_color = now;
    Q_EMIT colorChanged();
}

bool BaseWidget::isCompactWidth() const
{
    return Brannox::isCompactWidth(m_window.sizeType());
}

bool BaseWidget::isCompactHeight() const
{
    return Brannox::isCompactHeight(m_window.sizeType());
}

QString BaseWidget::title() const
{
    // The registry is asked on every call; a class without a row gives empty text.
    if (const auto kind = WidgetRegistry::kindOf(*this))
        return kind->title;
    return {};
}

QString BaseWidget::subtitle() const
{
    if (const auto kind = WidgetRegistry::kindOf(*this))
        return kind->subtitle;
    return {};
}

QList<WidgetSizeType> BaseWidget::supportedSizeTypes() const
{
    if (const auto kind = WidgetRegistry::kindOf(*this))
        return kind->sizes;
    return defaultSizeTypes();
}

std::unique_ptr<BaseWidget> BaseWidget::realCopy() const
{
    const auto kind = WidgetRegistry::kindOf(*this);
    if (!kind) {
        Sherlog::error(QStringLiteral("No widget kind for %1; it has no real copy")
                           .arg(QLatin1String(metaObject()->className())));
        return nullptr;
    }
    // `makePreview(false)` builds a real model. The window is set afterwards, so the copy
    // announces it like any assignment.
    std::unique_ptr<BaseWidget> copy = kind->makePreview(false);
    copy->setWindow(m_window);
    return copy;
}

QUrl BaseWidget::viewUrl() const
{
    if (const auto kind = WidgetRegistry::kindOf(*this))
        return kind->view;
    return {};
}

std::unique_ptr<QQmlComponent> BaseWidget::makeView(QQmlEngine& engine) const
{
    // Not checked here: an empty view URL gives a component that is not ready.
    return std::make_unique<QQmlComponent>(&engine, viewUrl());
}

QUrl BaseWidget::widgetFrameUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Foundation/WidgetFrame.qml"));
}

std::unique_ptr<QQuickItem> BaseWidget::makeWidgetView(QQmlEngine& engine)
{
    // Checked before the frame is loaded, so a kind without a view never creates a frame.
    if (viewUrl().isEmpty()) {
        Sherlog::error(
            QStringLiteral("%1 has no view").arg(QLatin1String(metaObject()->className())));
        return nullptr;
    }
    QQmlComponent frame(&engine, widgetFrameUrl());
    if (!frame.isReady()) {
        Sherlog::error(frame.errorString());
        return nullptr;
    }
    QObject* made =
        frame.createWithInitialProperties({{QStringLiteral("widget"), QVariant::fromValue(this)}});
    // `made` may be null, or an object that is not a QQuickItem. In the second case it is deleted
    // here, because nothing else holds it.
    auto item = std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(made));
    if (!item) {
        delete made;
        Sherlog::error(QStringLiteral("The widget frame could not be made: ") +
                       frame.errorString());
        return nullptr;
    }
    // C++ ownership stops the QML engine from collecting an item that the returned unique_ptr
    // owns.
    QQmlEngine::setObjectOwnership(item.get(), QQmlEngine::CppOwnership);
    return item;
}

} // namespace Brannox
