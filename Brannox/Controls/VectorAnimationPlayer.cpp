/*
 * Loads a vector animation from a base64 data URL or a qrc resource, draws its frames into images
 * at the item's pixel size and shows them through the scene graph. VectorAnimationFrames::shared
 * hands out one frame set per source and pixel size, alive while a player or the list of recent
 * sets holds it; frames are drawn on first request and equal neighbours share one image.
 * VectorAnimationPlayer loads once it has a size, ticks on the shared Clock only while running and
 * shown, and picks each frame from the time played.
 */
#include "Brannox/Controls/VectorAnimationPlayer.h"

#include "Brannox/Controls/VectorAnimation.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace Brannox {

namespace {

// Our animations are a few kilobytes; a larger one is not ours.
constexpr qint64 maximumSourceBytes = 4 * 1024 * 1024;
// A frame is drawn whole into memory: no frame larger than a screen.
constexpr int maximumPixels = 4096;

// Only base64 data URLs and qrc resources are read, a qrc path becoming the ':' resource path. The
// data bound is the base64 length of maximumSourceBytes plus slack, checked before decoding. Any
// failure sets error and returns an empty array.
QByteArray readSource(const QUrl& source, QString* error)
{
    if (source.scheme() == QLatin1String("data")) {
        const QString text = source.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0 || !text.left(comma).endsWith(QLatin1String(";base64"))) {
            *error = QStringLiteral("not a base64 data URL");
            return {};
        }
        if (text.size() - comma > maximumSourceBytes * 4 / 3 + 4) {
            *error = QStringLiteral("too large");
            return {};
        }
        return QByteArray::fromBase64(text.mid(comma + 1).toLatin1());
    }
    if (source.scheme() != QLatin1String("qrc")) {
        *error = QStringLiteral("not one of the framework's resources");
        return {};
    }
    QFile file(u':' + source.path());
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    if (file.size() > maximumSourceBytes) {
        *error = QStringLiteral("too large");
        return {};
    }
    return file.readAll();
}

struct FramesKey
{
    QString source;
    QSize pixels;
    friend bool operator==(const FramesKey&, const FramesKey&) = default;
};

size_t qHash(const FramesKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.pixels.width(), key.pixels.height());
}

// The frame shown, with the textures of the frames shown so far: a looping player makes each
// frame's texture once (on the software scene graph it shares the drawn image's pixels).
class FrameNode : public QSGNode
{
public:
    // The node's own table owns the textures, so the image node is told not to delete them.
    explicit FrameNode(QSGImageNode* image)
        : m_image(image)
    {
        m_image->setOwnsTexture(false);
        m_image->setFiltering(QSGTexture::Linear);
        appendChildNode(m_image);
    }

    // Textures are keyed by QImage::cacheKey, so frames sharing one image upload once: a 60-frame
    // loop whose frames 10 to 19 are one image makes 51 textures. The old table moved into earlier
    // is freed only on return, after the image node has left it.
    void show(QQuickWindow& window, const QImage& frame, int generation, const QRectF& rect)
    {
        // Another set's textures go once the node shows none of them.
        decltype(m_textures) earlier;
        if (generation != m_generation) {
            earlier.swap(m_textures);
            m_generation = generation;
        }
        std::unique_ptr<QSGTexture>& texture = m_textures[frame.cacheKey()];
        if (!texture)
            texture.reset(window.createTextureFromImage(frame));
        if (m_image->texture() != texture.get())
            m_image->setTexture(texture.get());
        m_image->setRect(rect);
        m_image->setSourceRect(QRectF(QPointF(0, 0), frame.size()));
    }

private:
    QSGImageNode* m_image;
    int m_generation = -1;
    std::unordered_map<qint64, std::unique_ptr<QSGTexture>> m_textures;
};

} // namespace

// The lookup comes first, so an existing set returns without size checks or reading, moved to the
// front of the recent list. error falls back to a local string so a reason can always be written.
std::shared_ptr<VectorAnimationFrames> VectorAnimationFrames::shared(const QUrl& source,
                                                                     QSize pixels, QString* error)
{
    QString reason;
    error = error ? error : &reason;
    static QHash<FramesKey, std::weak_ptr<VectorAnimationFrames>> made;
    const FramesKey key{source.toString(), pixels};
    if (auto found = made.value(key).lock()) {
        keep(found);
        return found;
    }
    if (pixels.isEmpty() || pixels.width() > maximumPixels || pixels.height() > maximumPixels) {
        *error = QStringLiteral("no size to draw at");
        return nullptr;
    }
    const QByteArray json = readSource(source, error);
    if (json.isEmpty()) {
        if (error->isEmpty())
            *error = QStringLiteral("empty");
        return nullptr;
    }
    auto animation = VectorAnimation::fromJson(json, error);
    if (!animation)
        return nullptr;
    auto frames = std::make_shared<VectorAnimationFrames>(std::move(animation), pixels);
    // Entries of frames gone are dropped as others are made, so the table stays small.
    made.removeIf([](const auto& entry) { return entry.value().expired(); });
    made.insert(key, frames);
    keep(frames);
    return frames;
}

// Walks newest to oldest adding each set's drawn bytes and cuts the list at the first set past
// keptBytes, always keeping the newest: sets of 3, 2 and 4 units with a limit of 6 total 3, 5, 9
// and drop the third.
void VectorAnimationFrames::keep(const std::shared_ptr<VectorAnimationFrames>& frames)
{
    // The sets used last, newest first, held while they fit in `keptBytes`: an icon that
    // plays again every half minute draws nothing anew, and nothing wakes Qt's fill threads.
    static std::deque<std::shared_ptr<VectorAnimationFrames>> recent;
    std::erase(recent, frames);
    recent.push_front(frames);
    qint64 bytes = 0;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        bytes += (*it)->drawnBytes();
        if (bytes > keptBytes && it != recent.begin()) {
            recent.erase(it, recent.end());
            break;
        }
    }
}

VectorAnimationFrames::VectorAnimationFrames(std::shared_ptr<const VectorAnimation> animation,
                                             QSize pixels)
    : m_animation(std::move(animation))
    , m_pixels(pixels)
{
    // The slot count is op - ip rounded up: ip 0 and op 59.5 give 60 slots.
    const double count = m_animation->endFrame() - m_animation->startFrame();
    // One frame at least; a length beyond any of ours is cut, so that no table grows unbounded.
    m_frames.resize(
        std::clamp(std::isfinite(count) ? static_cast<int>(std::ceil(count)) : 1, 1, 10000));
}

VectorAnimationFrames::~VectorAnimationFrames() = default;

int VectorAnimationFrames::startFrame() const
{
    return static_cast<int>(std::floor(m_animation->startFrame()));
}

// Draws a slot on its first request, then returns the stored image; indexes outside the range give
// the nearest end frame. The drawing is scaled evenly and centred: a 100×50 animation at 200×200
// pixels gets scale 2, is 200×100, and moves down 50.
QImage VectorAnimationFrames::frame(int index)
{
    const std::size_t slot = std::clamp(index - startFrame(), 0, frameCount() - 1);
    QImage& image = m_frames[slot];
    if (image.isNull()) {
        image = QImage(m_pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QSizeF size = m_animation->size();
        const double scale =
            std::min(m_pixels.width() / size.width(), m_pixels.height() / size.height());
        painter.translate((m_pixels.width() - size.width() * scale) / 2,
                          (m_pixels.height() - size.height() * scale) / 2);
        painter.scale(scale, scale);
        m_animation->render(painter, startFrame() + static_cast<double>(slot));
        painter.end();
        shareWithNeighbours(slot);
    }
    return image;
}

// Equal frames become one QImage with one cacheKey, which FrameNode uploads once. With slots 4 and
// 6 drawn and equal, drawing an equal slot 5 takes slot 4's image, then makes slot 6 the same; the
// walk stops at a slot not drawn or different.
void VectorAnimationFrames::shareWithNeighbours(std::size_t slot)
{
    // Compared once, as the frame is drawn; the loop's last frame is beside its first. Frames
    // in a row with the same pixels stay one image, in whatever order they were drawn.
    const std::size_t count = m_frames.size();
    QImage& image = m_frames[slot];
    const QImage& before = m_frames[(slot + count - 1) % count];
    if (count > 1 && !before.isNull() && before == image)
        image = before;
    for (std::size_t step = 1; step < count; ++step) {
        QImage& next = m_frames[(slot + step) % count];
        if (next.isNull() || next != image)
            break;
        next = image;
    }
}

// Four bytes per ARGB32 pixel for each drawn slot, counting slots that share an image once each.
qint64 VectorAnimationFrames::drawnBytes() const
{
    return qint64(drawnCount()) * m_pixels.width() * m_pixels.height() * 4;
}

int VectorAnimationFrames::drawnCount() const
{
    return static_cast<int>(
        std::ranges::count_if(m_frames, [](const QImage& image) { return !image.isNull(); }));
}

VectorAnimationPlayer::VectorAnimationPlayer(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

VectorAnimationPlayer::~VectorAnimationPlayer() = default;

void VectorAnimationPlayer::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        load();
}

void VectorAnimationPlayer::setLoops(int loops)
{
    loops = loops < 0 ? Infinite : loops;
    if (loops == m_loops)
        return;
    m_loops = loops;
    Q_EMIT loopsChanged();
}

void VectorAnimationPlayer::setAutoPlay(bool autoPlay)
{
    if (autoPlay == m_autoPlay)
        return;
    m_autoPlay = autoPlay;
    Q_EMIT autoPlayChanged();
}

void VectorAnimationPlayer::componentComplete()
{
    QQuickItem::componentComplete();
    load();
}

// Drops the current set and bumps the generation so FrameNode frees its textures. With no size yet
// the status stays Loading and refit loads again once a size arrives; the warning shows at most
// 120 characters of the source.
void VectorAnimationPlayer::load()
{
    setRunning(false);
    m_frames.reset();
    ++m_framesGeneration;
    m_image = QImage();
    if (m_source.isEmpty()) {
        setStatus(Null);
        update();
        return;
    }
    // Read once the item has a size: the frames are drawn at the pixels shown.
    if (pixelSize().isEmpty()) {
        setStatus(Loading);
        return;
    }
    QString error;
    m_frames = VectorAnimationFrames::shared(m_source, pixelSize(), &error);
    if (!m_frames) {
        qWarning("Animation %s cannot be played: %s",
                 qUtf8Printable(m_source.toDisplayString().left(120)), qUtf8Printable(error));
        setStatus(Error);
        update();
        return;
    }
    setStatus(Ready);
    if (m_autoPlay)
        play();
    else
        gotoAndStop(m_frames->startFrame());
}

// Resetting m_ticks before setRunning makes updateTicking subscribe anew with a fresh start even
// when already running, and keeps a stale start out of m_playedBefore. One frame, or zero loops,
// shows the first frame without running.
void VectorAnimationPlayer::play()
{
    if (!m_frames)
        return;
    m_ticks.reset();
    m_playedBefore = Clock::Duration{0};
    showFrame(m_frames->startFrame());
    setRunning(m_loops != 0 && m_frames->frameCount() > 1);
    // Already running: the ticks start again from now.
    updateTicking();
}

void VectorAnimationPlayer::gotoAndStop(int frame)
{
    if (!m_frames)
        return;
    setRunning(false);
    showFrame(frame);
}

void VectorAnimationPlayer::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void VectorAnimationPlayer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    updateTicking();
    Q_EMIT runningChanged();
}

// The frame is clamped into the set's range. A repaint is asked only when the image differs, so
// frames sharing one image repaint once, while currentFrameChanged still follows the index.
void VectorAnimationPlayer::showFrame(int frame)
{
    frame = std::clamp(frame, m_frames->startFrame(),
                       m_frames->startFrame() + m_frames->frameCount() - 1);
    const QImage image = m_frames->frame(frame);
    const bool changed = frame != m_currentFrame;
    if (image.cacheKey() != m_image.cacheKey()) {
        m_image = image;
        update();
    }
    m_currentFrame = frame;
    if (changed)
        Q_EMIT currentFrameChanged();
}

bool VectorAnimationPlayer::isShown() const
{
    return m_window && m_window->isVisible() && isVisible() && width() > 0 && height() > 0;
}

// On stopping, the time since the last start is added to m_playedBefore, so a hidden player
// resumes where it was. The period is one frame at a rate held in 1..120: 30 fps ticks about every
// 33 ms.
void VectorAnimationPlayer::updateTicking()
{
    const bool ticking = m_running && isShown();
    if (ticking == (m_ticks != nullptr))
        return;
    Clock& clock = Clock::shared();
    if (!ticking) {
        m_playedBefore += clock.steadyNow() - m_tickingSince;
        m_ticks.reset();
        return;
    }
    m_tickingSince = clock.steadyNow();
    const double rate = m_frames->animation().frameRate();
    const auto period = std::chrono::duration_cast<Clock::Duration>(
        std::chrono::duration<double>(1.0 / std::clamp(rate, 1.0, 120.0)));
    // A free cadence of one period: every player of the same frame rate shares its timer.
    m_ticks = clock.ticker().subscribe({period, std::nullopt}, [this] { step(); });
}

// The frame comes from time played, not a count of ticks, so skipped ticks do not slow it. At 30
// fps, 1.52 s gives 45.6, rounded to 46; 60 frames and 2 loops run until 120, then rest on the
// last frame.
void VectorAnimationPlayer::step()
{
    const Clock::Duration played = m_playedBefore + (Clock::shared().steadyNow() - m_tickingSince);
    const double frames =
        std::chrono::duration<double>(played).count() * m_frames->animation().frameRate();
    // The nearest frame, so that a tick a little early does not show the previous one again.
    const qint64 elapsed = static_cast<qint64>(std::floor(frames + 0.5));
    const int count = m_frames->frameCount();
    if (m_loops != Infinite && elapsed >= qint64(count) * m_loops) {
        showFrame(m_frames->startFrame() + count - 1);
        setRunning(false);
        Q_EMIT finished();
        return;
    }
    showFrame(m_frames->startFrame() + static_cast<int>(elapsed % count));
}

// Rounded up with a ratio of at least 1: width 25.5 at ratio 1.5 needs 39 pixels.
QSize VectorAnimationPlayer::pixelSize() const
{
    const qreal ratio = std::max<qreal>(1, m_window ? m_window->effectiveDevicePixelRatio() : 1);
    return QSize(static_cast<int>(std::ceil(width() * ratio)),
                 static_cast<int>(std::ceil(height() * ratio)));
}

void VectorAnimationPlayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
    if (newGeometry.size() != oldGeometry.size())
        refit();
}

// A player still Loading for lack of size loads now. Otherwise the set is replaced by one at the
// new pixels, keeping the current frame, and the old one stays if that fails; ticking is checked
// again because size and window affect isShown.
void VectorAnimationPlayer::refit()
{
    if (!isComponentComplete())
        return;
    if (m_status == Loading) {
        load();
        return;
    }
    // The same frame, drawn anew at the pixels now shown; a play goes on where it was.
    if (m_frames && !pixelSize().isEmpty()) {
        if (auto frames = VectorAnimationFrames::shared(m_source, pixelSize())) {
            m_frames = std::move(frames);
            ++m_framesGeneration;
            m_image = QImage();
            showFrame(m_currentFrame);
        }
    }
    updateTicking();
}

void VectorAnimationPlayer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A new window moves the visibleChanged connection to it, so hiding the window pauses ticking,
    // and may bring a new pixel ratio.
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        m_window = value.window;
        if (m_window) {
            m_windowVisible = connect(m_window, &QWindow::visibleChanged, this,
                                      &VectorAnimationPlayer::updateTicking);
        }
        refit();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        refit();
    } else if (change == ItemVisibleHasChanged) {
        updateTicking();
    }
}

// Drops the node when there is nothing to show; otherwise one FrameNode lives across updates and
// gets the current image, generation and rect.
QSGNode* VectorAnimationPlayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<FrameNode*>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new FrameNode(window()->createImageNode());
    node->show(*window(), m_image, m_framesGeneration, boundingRect());
    return node;
}

} // namespace Brannox
