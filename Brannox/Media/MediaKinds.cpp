#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Media/PhotosWidget.h"
#include "Brannox/Media/VideoWidget.h"

#include <QCoreApplication>
#include <QFile>

namespace Brannox {

// The media widgets. Each type text is the kind's stored "type" and never changes; places count
// in the whole first-run set and the whole gallery.
QList<WidgetKind> mediaKinds()
{
    WidgetKind photos = WidgetKind::of<PhotosWidget>(
        PhotosWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Media/PhotosWidgetView.qml")));
    photos.title = QCoreApplication::translate("PhotosWidget", "Photos");
    photos.subtitle = QCoreApplication::translate(
        "PhotosWidget", "Display so many cat pics on your desktop. Please only use for cat pics.");
    // The source's keys lie flat beside the table's; a new widget writes the built-in ones.
    photos.storedKeys += {QStringLiteral("photoSource"), QStringLiteral("psCats")};
    photos.sizes = BaseWidget::allSizeTypes();
    photos.drawsOwnBackground = true;
    // Two small ones with the built-in pictures.
    photos.firstRun = {{.place = 7, .size = WidgetSizeType::small},
                       {.place = 8, .size = WidgetSizeType::small}};
    photos.gallery = {{.place = 3}};
    photos.preview = {.source = GalleryPreview::Source::images,
                      .assets = {{WidgetSizeType::small, QStringLiteral("3")},
                                 {WidgetSizeType::medium, QStringLiteral("2")},
                                 {WidgetSizeType::large, QStringLiteral("1")},
                                 {WidgetSizeType::xLarge, QStringLiteral("4")},
                                 {WidgetSizeType::xLandscapeLarge, QStringLiteral("4")}}};
    // A widget's own pictures are its background: the page has no colour or background rows.
    photos.options = {.color = false, .background = false};
    // The built-in pictures need neither the network nor the user.
    photos.sample = {{QStringLiteral("photoSource"), QStringLiteral("cats")},
                     {QStringLiteral("psCats"), true}};

    WidgetKind video = WidgetKind::of<VideoWidget>(
        VideoWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Media/VideoWidgetView.qml")));
    video.title = QCoreApplication::translate("VideoWidget", "Video");
    video.subtitle = QCoreApplication::translate(
        "VideoWidget", "Play your favorite or adorable pet videos right on your desktop.");
    video.sizes = BaseWidget::allSizeTypes();
    video.drawsOwnBackground = true;
    video.gallery = {{.place = 7}};
    video.preview = {.source = GalleryPreview::Source::movies,
                     .assets = {{WidgetSizeType::small, QStringLiteral("pelvor")},
                                {WidgetSizeType::medium, QStringLiteral("pelvor")},
                                {WidgetSizeType::large, QStringLiteral("tundal")},
                                {WidgetSizeType::xLarge, QStringLiteral("tundal")},
                                {WidgetSizeType::xLandscapeLarge, QStringLiteral("tundal")}}};
    // The colour tints the controls; the widget's videos are its background.
    video.options = {.color = true, .background = false};
    // A short clip of our own kept as the widget's data: it plays, over and over, without the
    // network or the library.
    if (QFile clip(QStringLiteral(":/qt/qml/Brannox/Media/SampleClip.mp4"));
        clip.open(QIODevice::ReadOnly)) {
        video.sample = {
            {QStringLiteral("photoSource"), QStringLiteral("image")},
            {QStringLiteral("psImage"), QString::fromLatin1(clip.readAll().toBase64())}};
    }
    return {photos, video};
}

} // namespace Brannox
