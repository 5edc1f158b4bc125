/*
 * Connects a QML frame to one BaseWidget. It passes on the widget's colour, or the shared default
 * when there is none, along with the window's grid size and whether the window has a photo
 * background. The background picture is fetched asynchronously through a QFutureWatcher. The image
 * is kept in PhotoBackgroundImageProvider under a key, and picture() turns that key into a URL
 * that carries the blur and overlay. componentComplete installs the provider on the QML engine,
 * and setWidget starts the first fetch. m_refresh is a counter that makes any fetch still running
 * stale whenever a new refresh starts or the widget goes away.
 */
#include "Brannox/Foundation/WidgetModifier.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/PhotoBackgroundImageProvider.h"
#include "Brannox/Foundation/PhotoBackgroundRenderer.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QFutureWatcher>
#include <QQmlEngine>
#include <QTimer>

namespace Brannox {

namespace {

bool isBackgroundKind(const BackgroundSource& source)
{
    const auto kind = source.kind();
    return kind == MediaSourceKind::album || kind == MediaSourceKind::image ||
           kind == MediaSourceKind::file;
}

} // namespace

WidgetModifier::WidgetModifier(QObject* parent)
    : QObject(parent)
{
    // color() falls back to this default while no widget is set, so its changes are forwarded as
    // colorChanged.
    connect(&WidgetsContext::shared(), &WidgetsContext::defaultColorChanged, this,
            &WidgetModifier::colorChanged);
}

WidgetModifier::~WidgetModifier()
{
    // Without this release, the provider would keep holding the image under a key no frame uses.
    if (m_pictureKey)
        PhotoBackgroundImageProvider::release(m_pictureKey);
}

void WidgetModifier::componentComplete()
{
    if (QQmlEngine* engine = qmlEngine(this))
        PhotoBackgroundImageProvider::installOn(*engine);
}

void WidgetModifier::setWidget(BaseWidget* widget)
{
    if (m_widget == widget)
        return;
    // Every connection from the old widget to this object is dropped, including the destroyed
    // handler.
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_widget = widget;
    if (widget) {
        connect(widget, &BaseWidget::windowChanged, this, &WidgetModifier::windowChanged);
        connect(widget, &BaseWidget::colorChanged, this, &WidgetModifier::colorChanged);
        connect(widget, &QObject::destroyed, this, [this] {
            ++m_refresh; // a fetch under way has no frame to go to
            setPicture({});
            Q_EMIT widgetChanged();
            Q_EMIT backgroundChanged();
        });
    }
    Q_EMIT widgetChanged();
    Q_EMIT colorChanged();
    Q_EMIT sizeChanged();
    Q_EMIT backgroundChanged();
    // Appearing: one fetch for the source there is now; later fetches only when it is replaced.
    m_previousPhotoSourceId = photoSourceId();
    refreshPhoto();
}

void WidgetModifier::setDevicePixelRatio(qreal ratio)
{
    // Non-positive ratios and unchanged ratios are ignored; the ratio only scales the blur in
    // picture(), so a ratio of 2 doubles blurRadius.
    if (ratio <= 0 || qFuzzyCompare(ratio, m_devicePixelRatio))
        return;
    m_devicePixelRatio = ratio;
    Q_EMIT pictureChanged();
}

QColor WidgetModifier::color() const
{
    return m_widget ? m_widget->color() : WidgetsContext::shared().defaultColor();
}

int WidgetModifier::columns() const
{
    return m_widget ? int(m_widget->window().gridSize().columns) : 0;
}

int WidgetModifier::rows() const
{
    return m_widget ? int(m_widget->window().gridSize().rows) : 0;
}

bool WidgetModifier::showsPhotoBackground() const
{
    if (!m_widget)
        return false;
    const BackgroundSourcePointer& source = m_widget->window().photoSource();
    return source && isBackgroundKind(*source);
}

QUrl WidgetModifier::picture() const
{
    // A null picture gives key 0, so both the no-picture case and a window that shows no photo
    // background yield an empty URL.
    if (!m_pictureKey || !showsPhotoBackground())
        return {};
    const WidgetWindow& window = m_widget->window();
    const qreal blur =
        window.photoBlur() ? PhotoBackgroundRenderer::blurRadius * m_devicePixelRatio : 0;
    return PhotoBackgroundImageProvider::url(m_pictureKey, blur, window.photoOverlay());
}

void WidgetModifier::windowChanged()
{
    Q_EMIT sizeChanged();
    Q_EMIT backgroundChanged();
    // Every window change is passed on, but a new fetch starts only when the source's id changes.
    Q_EMIT pictureChanged(); // blur and overlay
    const std::optional<QUuid> id = photoSourceId();
    if (id == m_previousPhotoSourceId)
        return;
    m_previousPhotoSourceId = id;
    // On the next turn of the event loop, not inside the change's own delivery.
    QTimer::singleShot(0, this, &WidgetModifier::refreshPhoto);
}

std::optional<QUuid> WidgetModifier::photoSourceId() const
{
    if (!m_widget || !m_widget->window().photoSource())
        return std::nullopt;
    return m_widget->window().photoSource()->id();
}

BackgroundSourcePointer WidgetModifier::backgroundSource() const
{
    if (!m_widget)
        return nullptr;
    // The photos and video widgets show pictures themselves; their frame fetches none.
    if (const auto kind = WidgetRegistry::kindOf(*m_widget); kind && kind->drawsOwnBackground)
        return nullptr;
    const BackgroundSourcePointer& source = m_widget->window().photoSource();
    return source && isBackgroundKind(*source) ? source : nullptr;
}

void WidgetModifier::refreshPhoto()
{
    // The lambda captures this number, and any later refresh or a destroyed widget increments
    // m_refresh, so the lambda's result is discarded.
    const quint64 refresh = ++m_refresh;
    const BackgroundSourcePointer source = backgroundSource();
    if (!source) {
        setPicture({});
        return;
    }
    ++m_fetchCount;
    // The watcher goes with this frame, so a fetch that ends after the frame has no one to call.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, refresh] {
        watcher->deleteLater();
        // A later refresh has started: this picture belongs to a source no longer shown.
        if (refresh != m_refresh)
            return;
        const QFuture<QImage> future = watcher->future();
        // A cancelled fetch or one with no result clears the picture instead of calling result().
        setPicture(future.isCanceled() || future.resultCount() == 0 ? QImage() : future.result());
    });
    watcher->setFuture(source->fetchBackground());
}

void WidgetModifier::setPicture(const QImage& image)
{
    // When both the new and the current image are null, nothing is released or emitted.
    if (image.isNull() && m_image.isNull())
        return;
    // The old key is released before the new image is kept, so each frame holds at most one key.
    if (m_pictureKey)
        PhotoBackgroundImageProvider::release(m_pictureKey);
    m_image = image;
    m_pictureKey = image.isNull() ? 0 : PhotoBackgroundImageProvider::keep(image);
    Q_EMIT pictureChanged();
}

} // namespace Brannox
