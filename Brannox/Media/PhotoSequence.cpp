/*
 * Runs one photos view's slideshow. Each reload takes the fetch kept ahead, or starts one, waits
 * on it through a watcher, adds the picture to the history and starts the next fetch at once.
 * Fetches ask the widget's source for its shuffle mode, the layout's orientation and the display
 * size, and shrink the result to cover that size. The widget's signals reset the prefetch on a new
 * source, refetch and retime on a new interval, and drop the prefetch when layout picking turns
 * on.
 */
#include "Brannox/Media/PhotoSequence.h"

#include "Brannox/Foundation/TimerInterval.h"
#include "Brannox/Media/CatsSource.h"

#include <QFutureWatcher>
#include <QTimer>

#include <chrono>

namespace Brannox {

namespace {

// The same picture no larger than what covers `size`; a smaller one stays as it is.
PhotoItem coveringItem(const PhotoItem& item, QSize size)
{
    const QImage image = item.image();
    if (!size.isValid() || size.isEmpty() || image.isNull())
        return item;
    // Example: a 4000x3000 picture for an 800x800 view gives 1066x800 (height kept at 800, width
    // 800·4000/3000 rounded down) and is scaled; a 600x400 one would need 1200x800, so it is
    // returned untouched.
    const QSize covering = image.size().scaled(size, Qt::KeepAspectRatioByExpanding);
    if (covering.width() >= image.width() || covering.height() >= image.height())
        return item;
    return item.withImage(image.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

PhotoSequence::PhotoSequence(QObject* parent)
    : QObject(parent)
{}

PhotoSequence::~PhotoSequence() = default;

void PhotoSequence::setWidget(PhotosWidget* widget)
{
    if (m_widget == widget)
        return;
    for (const auto& connection : std::as_const(m_widgetConnections))
        disconnect(connection);
    m_widgetConnections.clear();
    m_widget = widget;
    if (m_widget) {
        m_widgetConnections = {
            connect(m_widget, &PhotosWidget::photoSourceChanged, this,
                    &PhotoSequence::handleSourceChange),
            connect(m_widget, &PhotosWidget::pickLayoutChanged, this,
                    [this] { pickLayoutChanged(m_widget->pickLayout()); }),
            connect(m_widget, &PhotosWidget::rotateChanged, this,
                    [this] {
                        // A new interval shows a fresh picture and restarts the timer, so the new
                        // period applies at once.
                        reload();
                        restartTimer();
                    }),
        };
    }
    Q_EMIT widgetChanged();
}

void PhotoSequence::setDisplaySize(QSize size)
{
    if (m_displaySize == size)
        return;
    m_displaySize = size;
    Q_EMIT displaySizeChanged();
}

QImage PhotoSequence::currentImage() const
{
    const auto item = currentItem();
    return item ? item->image() : QImage();
}

ShareItem PhotoSequence::shareItem() const
{
    const auto item = currentItem();
    return item ? ShareItem::of(*item) : ShareItem();
}

bool PhotoSequence::showsBuiltInPicture() const
{
    const auto item = currentItem();
    return item && item->isBuiltIn();
}

MediaOrientation PhotoSequence::orientationFor(WidgetSizeType size, bool pickLayout)
{
    // Example: medium asks for landscape and xLarge for portrait only with pickLayout; small and
    // large fall through to any.
    if (!pickLayout)
        return MediaOrientation::any;
    switch (size) {
    case WidgetSizeType::medium:
    case WidgetSizeType::xLandscapeLarge:
        return MediaOrientation::landscape;
    case WidgetSizeType::xLarge:
        return MediaOrientation::portrait;
    case WidgetSizeType::small:
    case WidgetSizeType::large:
        break;
    }
    return MediaOrientation::any;
}

MediaOrientation PhotoSequence::orientation() const
{
    return m_widget ? orientationFor(m_widget->sizeType(), m_widget->pickLayout())
                    : MediaOrientation::any;
}

bool PhotoSequence::isMultiItemSource() const
{
    return m_widget && m_widget->isMultipleItems();
}

void PhotoSequence::start()
{
    reload();
    restartTimer();
}

PhotoSequence::Fetch PhotoSequence::startPreloading()
{
    // An already finished empty result, so reload still completes and clears its flag.
    if (!m_widget)
        return QtFuture::makeReadyFuture(Fetched());
    // Source, size and fallback flag are captured now: a prefetch finishing later keeps the values
    // from its start, and the shared pointer keeps the source alive until then.
    const PhotoSourcePointer source = m_widget->photoSource();
    const QSize size = m_displaySize;
    // A source that gives no picture (an album of videos only, a folder gone) shows the
    // built-in pictures rather than an empty card, also right after a start; what is stored
    // stays. Once one of its own pictures is shown, a none keeps it.
    const bool builtInForNone = m_noneShowsBuiltIn;
    return source->fetchImage(m_widget->shuffleMode(), orientation(), size)
        .then([source, size, builtInForNone](PhotoFetch fetch) -> Fetched {
            // !fetch is a failure and !*fetch an empty result; either becomes a built-in picture
            // while the flag allows it.
            const bool builtIn = (!fetch || !*fetch) && builtInForNone;
            if (builtIn)
                fetch = CatsSource::nextItem();
            if (!fetch || !*fetch)
                return {};
            return {coveringItem(**fetch, size), builtIn};
        })
        .onFailed([] { return Fetched(); });
}

void PhotoSequence::reload()
{
    // Only one fetch is awaited at a time; a tick or step meanwhile does nothing.
    if (m_isPhotoReloading)
        return;
    setReloading(true);
    // The prefetch is taken out, leaving m_preloading empty, so it is consumed only once.
    Fetch fetch = m_preloading ? *std::exchange(m_preloading, std::nullopt) : startPreloading();
    // A watcher of ours rather than a continuation with a context: Qt 6.4 stops the program
    // when that context is gone before the fetch ends (a view closed while fetching).
    auto* watcher = new QFutureWatcher<Fetched>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishReload(watcher->future().result());
    });
    watcher->setFuture(fetch);
}

void PhotoSequence::finishReload(const Fetched& fetched)
{
    // Cleared even for an empty result, so the next reload is allowed.
    setReloading(false);
    if (fetched.item) {
        // A picture from the source itself turns the fallback off until the next source change.
        m_noneShowsBuiltIn = fetched.isBuiltIn;
        m_history.add(*fetched.item, isMultiItemSource());
        Q_EMIT currentItemChanged();
    }
    // A prefetch starts even after an empty result.
    m_preloading = startPreloading();
}

void PhotoSequence::setReloading(bool reloading)
{
    if (m_isPhotoReloading == reloading)
        return;
    m_isPhotoReloading = reloading;
    Q_EMIT isPhotoReloadingChanged();
}

void PhotoSequence::showNext()
{
    if (!m_widget || m_widget->repeatMode() || !isMultiItemSource())
        return;
    if (m_history.hasNewer()) {
        // A lower index is newer; at the newest end a fetch is made instead.
        m_history.setIndex(m_history.index() - 1);
        Q_EMIT currentItemChanged();
    } else {
        reload();
    }
    // Restarted so a full interval follows a manual step.
    restartTimer();
}

void PhotoSequence::showPrevious()
{
    if (!m_widget || m_widget->repeatMode() || !isMultiItemSource())
        return;
    if (m_history.hasOlder()) {
        m_history.setIndex(m_history.index() + 1);
        Q_EMIT currentItemChanged();
    }
    restartTimer();
}

void PhotoSequence::stopTimer()
{
    m_timer.reset();
}

void PhotoSequence::restartTimer()
{
    // The old timer is dropped first, so at most one runs.
    stopTimer();
    if (!isMultiItemSource())
        return;
    // m_widget is non-null here because isMultiItemSource requires it.
    m_timer = Clock::shared().startRepeating(
        TimerInterval::period(m_widget->rotate(), PhotosWidget::defaultRotate),
        [this] { handleTimerTick(); });
}

void PhotoSequence::handleTimerTick()
{
    // In repeat mode the timer keeps running but ticks change nothing.
    if (!m_widget || m_widget->repeatMode())
        return;
    if (isMultiItemSource())
        reload();
}

void PhotoSequence::handleSourceChange()
{
    // The fetch under way is not cancelled; its picture is never used.
    m_history.sourceChanged();
    m_preloading.reset();
    m_noneShowsBuiltIn = true;
    // Deferred to the event loop with this as context: it runs after the emitting call returns,
    // and not at all if the sequence is gone.
    QTimer::singleShot(0, this, [this] {
        reload();
        restartTimer();
    });
}

void PhotoSequence::pickLayoutChanged(bool pickLayout)
{
    // A prefetch made while picking was off asked for any orientation and may not fit the layout;
    // an oriented prefetch still fits any, so turning picking off keeps it.
    if (pickLayout)
        m_preloading.reset();
}

} // namespace Brannox
