/*
 * Backs the apps widget. The shortcut IDs are stored under "apps" through StoredProperties, with
 * StoredApplications converting between the ID list and a list of component dictionaries, and
 * defaultApps() supplying the first list from the installed entries. toggleApp() and setApps()
 * change the list and notify through appsChanged. columnCount(), imageSize() and gridLayout() size
 * the grid from the widget's size type and height.
 */
#include "Brannox/Apps/AppsWidget.h"

#include "Brannox/Apps/Application.h"
#include "Brannox/Apps/ApplicationScan.h"
#include "Brannox/Foundation/StoredProperties.h"

#include <QVariantList>

#include <cmath>

namespace Brannox {

namespace {

// The shortcuts as stored: every element a dictionary, or the list is not ours.
struct StoredApplications
{
    static std::optional<QStringList> read(const QVariant& value)
    {
        // Anything but a list, or a list with any non-dictionary element, is rejected whole; a
        // dictionary without a usable "path" still gives an empty ID.
        if (value.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QStringList ids;
        for (const QVariant& element : value.toList()) {
            const auto map = componentMap(element);
            if (!map)
                return std::nullopt;
            ids.append(Application::fromComponents(*map).path);
        }
        return ids;
    }
    static QVariant write(const QStringList& ids)
    {
        QVariantList list;
        list.reserve(ids.size());
        for (const QString& id : ids)
            list.append(Application{id}.components());
        return list;
    }
};

} // namespace

const StoredProperties<AppsWidget>& AppsWidget::storedProperties()
{
    static const StoredProperties<AppsWidget> properties{
        stored<StoredApplications>(appsKey, &AppsWidget::m_apps, [] { return defaultApps(); }),
    };
    return properties;
}

const QList<QStringList>& AppsWidget::defaultCandidates()
{
    static const QList<QStringList> candidates{
        {u"org.gnome.Software.desktop"_qs, u"org.kde.discover.desktop"_qs, u"synaptic.desktop"_qs},
        {u"firefox-esr.desktop"_qs, u"firefox.desktop"_qs, u"chromium.desktop"_qs,
         u"org.gnome.Epiphany.desktop"_qs},
        {u"thunderbird.desktop"_qs, u"org.gnome.Evolution.desktop"_qs,
         u"org.kde.kmail2.desktop"_qs},
        {u"org.gnome.Contacts.desktop"_qs, u"org.kde.kaddressbook.desktop"_qs},
        {u"org.gnome.Rhythmbox3.desktop"_qs, u"org.kde.elisa.desktop"_qs, u"vlc.desktop"_qs,
         u"mpv.desktop"_qs},
        {u"org.gnome.Polari.desktop"_qs, u"pidgin.desktop"_qs, u"org.kde.konversation.desktop"_qs},
        {u"org.gnome.Cheese.desktop"_qs, u"org.gnome.Snapshot.desktop"_qs,
         u"org.kde.kamoso.desktop"_qs},
        {u"org.gnome.TextEditor.desktop"_qs, u"org.gnome.gedit.desktop"_qs,
         u"org.kde.kate.desktop"_qs, u"org.xfce.mousepad.desktop"_qs},
        {},
        {u"org.gnome.Settings.desktop"_qs, u"gnome-control-center.desktop"_qs,
         u"systemsettings.desktop"_qs, u"xfce-settings-manager.desktop"_qs},
    };
    return candidates;
}

const QStringList& AppsWidget::defaultApps()
{
    // Computed once per process, on first use; later installs or removals do not change it.
    static const QStringList apps = [] {
        const ApplicationScan scan = ApplicationScan::fromEnvironment();
        QStringList ids;
        for (const QStringList& slot : defaultCandidates()) {
            // The empty slot takes the folder handler's ID, or the home-folder ID when no
            // handler's entry loads.
            if (slot.isEmpty()) {
                ids.append(scan.defaultHandler(QStringLiteral("inode/directory"))
                               .value_or(QString(Application::homeFolderId)));
                continue;
            }
            for (const QString& candidate : slot) {
                // The first installed candidate fills the slot; a slot with none installed adds
                // nothing, so the list can be shorter than the slot count.
                if (scan.find(candidate)) {
                    ids.append(candidate);
                    break;
                }
            }
        }
        return ids;
    }();
    return apps;
}

AppsWidget::AppsWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
}

AppsWidget::AppsWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
}

Components AppsWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void AppsWidget::setApps(QStringList apps)
{
    setPublished(this, m_apps, std::move(apps), &AppsWidget::appsChanged);
}

void AppsWidget::toggleApp(const QString& id)
{
    QStringList apps = m_apps;
    // removeAll returns the number of copies removed, so an ID already present loses every copy
    // and an absent one is appended at the end.
    if (apps.removeAll(id) == 0)
        apps.append(id);
    setApps(std::move(apps));
}

int AppsWidget::columnCount() const
{
    switch (sizeType()) {
    case WidgetSizeType::small:
        return 2;
    case WidgetSizeType::medium:
        return 5;
    case WidgetSizeType::large:
    case WidgetSizeType::xLarge:
        return 4;
    case WidgetSizeType::xLandscapeLarge:
        return 8;
    }
    // Reached only for a value outside the listed size types.
    return 4;
}

double AppsWidget::imageSize() const
{
    return isCompactHeight() ? 59 : 74;
}

AppsWidget::GridLayout AppsWidget::gridLayout(double height, double imageSize)
{
    // An image size that is not positive (NaN included), or a height that is not finite, gives
    // zero rows and zero padding.
    if (!(imageSize > 0) || !std::isfinite(height))
        return {};
    // Truncated toward zero: a height under the margins fits no row, not a negative count.
    const int rows = int(std::trunc((height - 32) / imageSize));
    const double padding = std::min(25.0, (height - rows * imageSize) * 0.5);
    return {rows, padding};
}

} // namespace Brannox
