#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Media/MediaHistory.h"
#include "Brannox/Media/MediaOrientation.h"
#include "Brannox/Media/PhotoItem.h"
#include "Brannox/Media/PhotosWidget.h"
#include "Brannox/Media/ShareItem.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace Brannox {

/// The pictures one photos view shows: a history of shown pictures (`MediaHistory`), one fetch kept
/// ahead, and the rotation timer on the shared clock. It follows its widget's source, interval and
/// layout switch; it lives and dies with its view. Pictures are kept no larger than what covers the
/// view (`displaySize`).
class PhotoSequence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::PhotosWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    // Device pixels the picture is drawn in; pictures are scaled down to cover it.
    Q_PROPERTY(QSize displaySize READ displaySize WRITE setDisplaySize NOTIFY displaySizeChanged)
    Q_PROPERTY(QImage currentImage READ currentImage NOTIFY currentItemChanged)
    Q_PROPERTY(bool hasCurrentItem READ hasCurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(Brannox::ShareItem shareItem READ shareItem NOTIFY currentItemChanged)
    Q_PROPERTY(bool showsBuiltInPicture READ showsBuiltInPicture NOTIFY currentItemChanged)
    Q_PROPERTY(int historyIndex READ historyIndex NOTIFY currentItemChanged)
    Q_PROPERTY(bool isPhotoReloading READ isPhotoReloading NOTIFY isPhotoReloadingChanged)

public:
    static constexpr qsizetype historyLimit = MediaHistory<PhotoItem>::limit;

    explicit PhotoSequence(QObject* parent = nullptr);
    ~PhotoSequence() override;

    PhotosWidget* widget() const { return m_widget; }
    void setWidget(PhotosWidget* widget);
    QSize displaySize() const { return m_displaySize; }
    void setDisplaySize(QSize size);

    const QList<PhotoItem>& history() const { return m_history.items(); }
    int historyIndex() const { return m_history.index(); }
    std::optional<PhotoItem> currentItem() const { return m_history.current(); }
    QImage currentImage() const;
    bool hasCurrentItem() const { return currentItem().has_value(); }
    ShareItem shareItem() const;
    /// The picture shown is one of the built-in pictures, also one standing in for a source
    /// that gave none.
    bool showsBuiltInPicture() const;
    bool isPhotoReloading() const { return m_isPhotoReloading; }
    bool isTimerRunning() const { return m_timer != nullptr; }
    bool hasPreloadingTask() const { return m_preloading.has_value(); }

    /// What a fetch asks for: any unless the widget picks by layout, then by its size.
    static MediaOrientation orientationFor(WidgetSizeType size, bool pickLayout);
    MediaOrientation orientation() const;

    /// The view came on screen: a reload, then the timer.
    Q_INVOKABLE void start();
    /// Fetches the next picture into the history; nothing while one is awaited.
    Q_INVOKABLE void reload();
    /// Toward newer pictures, fetching one at the newest end; nothing while repeating or for a
    /// single-item source.
    Q_INVOKABLE void showNext();
    /// Toward older pictures; nothing while repeating or for a single-item source.
    Q_INVOKABLE void showPrevious();
    Q_INVOKABLE void restartTimer();
    Q_INVOKABLE void stopTimer();

    void handleTimerTick();
    void handleSourceChange();
    void pickLayoutChanged(bool pickLayout);

Q_SIGNALS:
    void widgetChanged();
    void displaySizeChanged();
    void currentItemChanged();
    void isPhotoReloadingChanged();

private:
    struct Fetched
    {
        std::optional<PhotoItem> item;
        // A built-in picture in place of none from the source.
        bool isBuiltIn = false;
    };
    using Fetch = QFuture<Fetched>;
    Fetch startPreloading();
    void finishReload(const Fetched& fetched);
    void setReloading(bool reloading);
    bool isMultiItemSource() const;

    QPointer<PhotosWidget> m_widget;
    QList<QMetaObject::Connection> m_widgetConnections;
    QSize m_displaySize;
    MediaHistory<PhotoItem> m_history;
    bool m_isPhotoReloading = false;
    std::optional<Fetch> m_preloading;
    // A none from the source gives a built-in picture: until the source (since its last
    // change) has given one of its own.
    bool m_noneShowsBuiltIn = true;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace Brannox
