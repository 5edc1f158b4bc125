#include "Brannox/Web/BrowserWidget.h"

#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Media/MediaSourceKeys.h"
#include "Brannox/Web/BrowserWidgetViewModel.h"

namespace Brannox {

namespace {

// A period the timer can keep: positive.
bool isPeriod(const double& seconds)
{
    return seconds > 0;
}

} // namespace

QString BrowserWidget::defaultAddress()
{
    return QStringLiteral("https://www.reddit.com/r/cats/");
}

const StoredProperties<BrowserWidget>& BrowserWidget::storedProperties()
{
    static const StoredProperties<BrowserWidget> properties{
        stored(urlKey, &BrowserWidget::m_url, QString()),
        stored(refreshEnabledKey, &BrowserWidget::m_refreshEnabled, false),
        stored(refreshKey, &BrowserWidget::m_refresh, defaultRefresh, isPeriod),
        stored(desktopVersionKey, &BrowserWidget::m_desktopVersion, false),
        stored(showToolbarKey, &BrowserWidget::m_showToolbar, false),
    };
    return properties;
}

BrowserWidget::BrowserWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    m_url = defaultAddress();
    editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::xLarge); });
}

BrowserWidget::BrowserWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    // Without a size of its own, a browser is as large as a new one (the window's default size
    // is none the browser offers).
    const auto size = componentString(components.value(QStringLiteral("size")));
    if (!size || !fromRaw<WidgetSizeType>(*size))
        editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::xLarge); });
    // The page's "url" reads as a web-address background too; only a background written with
    // its kind is one.
    if (!components.contains(MediaSourceKeys::photoSource) && window().photoSource())
        editWindow([](WidgetWindow& window) { window.setPhotoSource(nullptr); });
}

BrowserWidget::~BrowserWidget() = default;

Components BrowserWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void BrowserWidget::setUrl(const QString& url)
{
    setPublished(this, m_url, url, &BrowserWidget::urlChanged);
}

void BrowserWidget::setDesktopVersion(bool on)
{
    setPublished(this, m_desktopVersion, on, &BrowserWidget::desktopVersionChanged);
}

void BrowserWidget::setRefreshEnabled(bool on)
{
    setPublished(this, m_refreshEnabled, on, &BrowserWidget::refreshEnabledChanged);
}

void BrowserWidget::setRefresh(double seconds)
{
    if (!isPeriod(seconds))
        return;
    setPublished(this, m_refresh, seconds, &BrowserWidget::refreshChanged);
}

void BrowserWidget::setShowToolbar(bool show)
{
    setPublished(this, m_showToolbar, show, &BrowserWidget::showToolbarChanged);
}

BrowserWidgetViewModel* BrowserWidget::viewModel()
{
    if (!m_viewModel)
        m_viewModel = std::make_unique<BrowserWidgetViewModel>(*this);
    return m_viewModel.get();
}

} // namespace Brannox
