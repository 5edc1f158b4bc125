/*
 * Holds the short-video widget's two stored settings and builds its view model on first request.
 * Both constructors fill the settings through the shared StoredProperties table, and components()
 * appends them to the base widget's keys. The view model reacts to the change signals.
 */
#include "Brannox/Web/TikTokWidget.h"

#include "Brannox/Foundation/StoredProperties.h"

namespace Brannox {

const StoredProperties<TikTokWidget>& TikTokWidget::storedProperties()
{
    // The defaults are sound off and autoscroll on. The same table supplies the defaults, reads
    // stored components and writes them back.
    static const StoredProperties<TikTokWidget> properties{
        stored(isSoundEnabledKey, &TikTokWidget::m_soundEnabled, false),
        stored(isAutoscrollEnabledKey, &TikTokWidget::m_autoscrollEnabled, true),
    };
    return properties;
}

TikTokWidget::TikTokWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::xLarge); });
}

TikTokWidget::TikTokWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    // The window's default size is none the kind offers.
    const auto size = componentString(components.value(QStringLiteral("size")));
    // Example: with no "size" key, or a value that does not parse as a WidgetSizeType, the widget
    // is extra large; a valid stored size is kept.
    if (!size || !fromRaw<WidgetSizeType>(*size))
        editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::xLarge); });
}

TikTokWidget::~TikTokWidget() = default;

Components TikTokWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void TikTokWidget::setSoundEnabled(bool on)
{
    setPublished(this, m_soundEnabled, on, &TikTokWidget::isSoundEnabledChanged);
}

void TikTokWidget::setAutoscrollEnabled(bool on)
{
    setPublished(this, m_autoscrollEnabled, on, &TikTokWidget::isAutoscrollEnabledChanged);
}

TikTokWidgetViewModel* TikTokWidget::viewModel()
{
    // Made lazily with this widget as its target; the unique_ptr keeps it until the widget is
    // destroyed.
    if (!m_viewModel)
        m_viewModel = std::make_unique<TikTokWidgetViewModel>(*this);
    return m_viewModel.get();
}

} // namespace Brannox
