#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Music/MusicWidget.h"

#include <QCoreApplication>

namespace Brannox {

// The music widget. Its type text is stored and never changes; places count in the whole
// gallery. The gallery shows the application's pictures of it, not a live player.
QList<WidgetKind> musicKinds()
{
    WidgetKind music = WidgetKind::of<MusicWidget>(
        MusicWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Music/MusicWidgetView.qml")));
    music.title = QCoreApplication::translate("MusicWidget", "Music");
    music.subtitle = QCoreApplication::translate(
        "MusicWidget", "View and control Apple Music or Spotify from your desktop.");
    music.gallery = {{.place = 15}};
    music.preview = {.source = GalleryPreview::Source::images,
                     .assets = {{WidgetSizeType::small, QStringLiteral("music-widget-small")},
                                {WidgetSizeType::medium, QStringLiteral("music-widget-medium")},
                                {WidgetSizeType::large, QStringLiteral("music-widget-large")}}};
    music.options = {.color = true, .background = false};
    // Shows the controls with no player running: nothing to ask of the network or the user.
    music.sample = {{QString(MusicWidget::musicProviderTypeKey), QStringLiteral("Apple Music")}};
    return {music};
}

} // namespace Brannox
