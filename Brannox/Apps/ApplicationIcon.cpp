/*
 * Paints a shortcut's icon in a Qt Quick item. reload() asks the shared InstalledApplications for
 * the entry's icon name and renders it through themeImage() at the item's device-pixel size. It
 * also records whether the entry is missing, is the home folder, or fell back to a generic
 * picture. paint() draws that image, or a painted folder or tile when there is none. themeImage()
 * keeps a process-wide cache keyed by name and size, and adjusts Qt's icon theme settings on its
 * first uncached lookup. A change of the installed applications, of the ID or of the item's size
 * triggers reload().
 */
#include "Brannox/Apps/ApplicationIcon.h"

#include "Brannox/Apps/Application.h"
#include "Brannox/Apps/ApplicationScan.h"
#include "Brannox/Apps/InstalledApplications.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace Brannox {

namespace {

// Runs once, before the first theme lookup. It adds each XDG data folder's existing, not yet
// listed icons folder to the theme search paths, sets a theme name when none is set, and picks a
// fallback theme: the first of three names whose index.theme exists in any search path. It then
// points the plain-file fallback at every data folder's pixmaps folder, whether or not that folder
// exists.
void addDataFolderIcons()
{
    // The theme's folders as they are now: the search paths Qt read at start miss the XDG
    // folders' icons and folders made since.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList pixmapFolders;
    for (const QString& folder : ApplicationScan::fromEnvironment().dataFolders) {
        const QString icons = folder + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
        pixmapFolders.append(folder + QStringLiteral("/pixmaps"));
    }
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    // hicolor holds the applications' own icons but no generic ones (a home folder, a plain
    // program): those come from a full theme when one is installed.
    if (QIcon::fallbackThemeName().isEmpty() ||
        QIcon::fallbackThemeName() == QLatin1String("hicolor")) {
        for (const char* theme : {"Adwaita", "breeze", "gnome"}) {
            const QString name = QLatin1String(theme);
            const bool installed =
                std::any_of(paths.begin(), paths.end(), [&](const QString& path) {
                    return QFileInfo::exists(path + u'/' + name + QStringLiteral("/index.theme"));
                });
            if (installed) {
                QIcon::setFallbackThemeName(name);
                break;
            }
        }
    }
    QIcon::setFallbackSearchPaths(pixmapFolders);
}

} // namespace

ApplicationIcon::ApplicationIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Reloaded when the installed set changes, so a shortcut can turn from missing to present
    // without a new ID.
    connect(&InstalledApplications::shared(), &InstalledApplications::applicationsChanged, this,
            &ApplicationIcon::reload);
}

void ApplicationIcon::setApplicationId(const QString& id)
{
    if (m_applicationId == id)
        return;
    m_applicationId = id;
    Q_EMIT applicationIdChanged();
    reload();
}

void ApplicationIcon::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        reload();
}

QImage ApplicationIcon::themeImage(const QString& iconName, int pixels)
{
    static QHash<QString, QImage> cache;
    if (iconName.isEmpty() || pixels <= 0)
        return {};
    // For example, "editor" at 48 pixels is keyed "editor@48"; a null image is cached too, so a
    // name the theme lacks is not looked up again.
    const QString key = iconName + u'@' + QString::number(pixels);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    static bool prepared = false;
    if (!prepared) {
        addDataFolderIcons();
        prepared = true;
    }
    const QIcon icon =
        QDir::isAbsolutePath(iconName) ? QIcon(iconName) : QIcon::fromTheme(iconName);
    QImage image;
    if (!icon.isNull())
        image = icon.pixmap(QSize(pixels, pixels)).toImage();
    cache.insert(key, image);
    return image;
}

void ApplicationIcon::reload()
{
    const InstalledApplications& applications = InstalledApplications::shared();
    // An ID counts as missing only once the installed list has loaded, so shortcuts are not faded
    // before that; an empty ID is never missing.
    const bool missing = !m_applicationId.isEmpty() && applications.isLoaded() &&
                         !applications.isInstalled(m_applicationId);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The square size comes from the longer side in device pixels: a 40×30 item at ratio 1.5 gives
    // ceil(60) = 60.
    const int pixels = int(std::ceil(std::max(width(), height()) * ratio));
    const bool isHome = m_applicationId == Application::homeFolderId;
    QImage image = themeImage(applications.iconName(m_applicationId), pixels);
    // Themes name the home folder differently; without any, the folder drawn below.
    for (const char* other : {"folder-home", "folder"}) {
        if (isHome && image.isNull())
            image = themeImage(QLatin1String(other), pixels);
    }
    const bool fallback = image.isNull();
    // The home folder gets no generic program icon, so that paint() draws the folder shape
    // instead.
    if (fallback && !isHome)
        image = themeImage(QStringLiteral("application-x-executable"), pixels);
    // Images are compared by cache key, so getting the same cached image for the same name and
    // size does not cause a repaint.
    const bool changed = missing != m_isMissing || fallback != m_isFallback || isHome != m_isHome ||
                         image.cacheKey() != m_image.cacheKey();
    m_image = image;
    m_isHome = isHome;
    m_isMissing = missing;
    m_isFallback = fallback;
    if (changed) {
        Q_EMIT imageChanged();
        update();
    }
}

void ApplicationIcon::paint(QPainter* painter)
{
    const QRectF bounds = boundingRect();
    // The opacity is set before any drawing, so the missing state fades the image, the folder and
    // the tile alike.
    if (m_isMissing)
        painter->setOpacity(0.35);
    if (!m_image.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(bounds, m_image);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_isHome) {
        // A folder: its tab, then its front.
        const qreal w = bounds.width();
        const qreal h = bounds.height();
        QPainterPath tab;
        tab.addRoundedRect(QRectF(w * 0.1, h * 0.2, w * 0.36, h * 0.16), w * 0.04, w * 0.04);
        painter->fillPath(tab, QColor(0x4a, 0x86, 0xc8));
        QPainterPath front;
        front.addRoundedRect(QRectF(w * 0.1, h * 0.28, w * 0.8, h * 0.54), w * 0.06, w * 0.06);
        painter->fillPath(front, QColor(0x62, 0xa0, 0xea));
        return;
    }
    // No theme picture at all: a plain tile.
    const qreal inset = bounds.width() * 0.1;
    QPainterPath tile;
    tile.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), bounds.width() * 0.2,
                        bounds.width() * 0.2);
    painter->fillPath(tile, QColor(128, 128, 128, 160));
}

} // namespace Brannox
