/*
 * Backs the side panel's QML content. It reads grid style, hidden widgets and widget colour from
 * Preferences, and re-emits their change signals under its own names so bound properties refresh.
 * It turns panel actions into calls on the environment's desktop server, widgets screen and
 * callbacks. The update card follows the update manager when one is given, and the card's update
 * request opens the download page. Adding or dropping a widget needs a preview, a real copy of it,
 * a widgets screen and a desktop server: a null preview does nothing, and any other gap logs a
 * warning.
 */
#include "Tirvelle/SidePanel/MenuContext.h"

#include <QDesktopServices>

#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/AppContext.h"
#include "Tirvelle/Shell/GridMetrics.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"
#include "Tirvelle/Shell/UpdateManager.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WidgetsScreen.h"
#include "Tirvelle/SidePanel/MenuUpdateCard.h"
#include "Tirvelle/SidePanel/MenuVisibility.h"
#include "Tirvelle/SidePanel/WidgetsContainer.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QDesktopServices>

namespace Tirvelle {

namespace {

// Sonoma metrics for the Sonoma grid style, the app's own metrics for every other style.
GridMetrics metricsOf(const Preferences& preferences)
{
    return preferences.screenGridStyle() == ScreenGridStyle::sonoma ? GridMetrics::sonoma()
                                                                    : GridMetrics::tirvelle();
}

} // namespace

// m_container and m_updateCard read m_env. Members are built in declaration order, so m_env must
// stay declared before them.
MenuContext::MenuContext(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_visibility(std::make_unique<MenuVisibility>())
    , m_container(
          std::make_unique<WidgetsContainer>(WidgetsContainer::galleryWidgets(m_env.sandboxed)))
    , m_updateCard(std::make_unique<MenuUpdateCard>(m_env.defaults))
{
    Preferences& preferences = m_env.preferences;
    connect(&preferences, &Preferences::screenGridStyleChanged, this,
            &MenuContext::gridStyleChanged);
    connect(&preferences, &Preferences::isWidgetsHiddenChanged, this,
            &MenuContext::isWidgetsHiddenChanged);
    connect(&preferences, &Preferences::widgetsColorChanged, this,
            &MenuContext::widgetsColorChanged);
    if (UpdateManager* updates = m_env.updateManager) {
        auto follow = [this, updates] {
            m_updateCard->setAvailableVersion(updates->availableVersion());
            m_updateCard->setUpdateDescription(updates->updateDescription());
        };
        // Runs once now so the card shows a version the manager already knows before any change
        // signal arrives.
        follow();
        // Both signals rerun the same full copy. The card's setters return early on values equal
        // to those held, so repeats emit nothing.
        connect(updates, &UpdateManager::availableVersionChanged, this, follow);
        connect(updates, &UpdateManager::updateDescriptionChanged, this, follow);
        connect(m_updateCard.get(), &MenuUpdateCard::updateRequested, updates,
                &UpdateManager::openDownloadPage);
    }
}

MenuContext::~MenuContext() = default;

double MenuContext::menuWidth() const
{
    // Sonoma gives 426 and any other style 410. cellWidth takes twice the 20 margin off, e.g. 426
    // → 386.
    return m_env.preferences.screenGridStyle() == ScreenGridStyle::sonoma ? sonomaMenuWidth
                                                                          : tirvelleMenuWidth;
}

double MenuContext::gridCellSize() const
{
    return metricsOf(m_env.preferences).cellSize;
}

double MenuContext::gridSpacing() const
{
    return metricsOf(m_env.preferences).spacing;
}

bool MenuContext::isWidgetsHidden() const
{
    return m_env.preferences.isWidgetsHidden();
}

QColor MenuContext::widgetsColor() const
{
    return AppContext::platformColor(m_env.preferences.widgetsColor());
}

QSizeF MenuContext::fullSize(Brannox::BaseWidget* preview) const
{
    if (!preview)
        return {};
    return WidgetWindowController::widgetFrameSize(preview->window(), m_env.preferences);
}

void MenuContext::addWidget(Brannox::BaseWidget* preview, const QRectF& previewRect)
{
    if (!preview)
        return;
    // The added widget is a new copy, so the gallery's preview stays in the panel.
    std::unique_ptr<Brannox::BaseWidget> widget = preview->realCopy();
    if (!widget || !m_env.widgetsScreen || !m_env.server) {
        Brannox::Sherlog::warning(
            QStringLiteral("Cannot add %1: no desktop").arg(preview->title()));
        return;
    }
    // Turns the preview's global window-system rectangle into desktop coordinates, the space the
    // widgets screen places windows in.
    const QRectF frame = m_env.server->coordinates().fromNative(previewRect);
    // The new window's right edge at the preview's left edge, their bottoms level.
    const QPointF start(frame.left() - fullSize(preview).width(), frame.top());
    // Example: a preview at left 1000 and a full width of 300 give start x 700. release() hands
    // the copy over, so it is not deleted here.
    m_env.widgetsScreen->add(widget.release(), start);
    logAnalyticsEvent(AnalyticsEvent::addWidget(preview->title()));
}

void MenuContext::dropWidget(Brannox::BaseWidget* preview, const QPointF& grip)
{
    if (!preview)
        return;
    std::unique_ptr<Brannox::BaseWidget> widget = preview->realCopy();
    if (!widget || !m_env.widgetsScreen || !m_env.server) {
        Brannox::Sherlog::warning(
            QStringLiteral("Cannot add %1: no desktop").arg(preview->title()));
        return;
    }
    // The full window size, not the preview's, so the grip fraction lands on the same spot of the
    // larger window.
    const QSizeF size = fullSize(preview);
    const QPointF mouse = m_env.server->mouseLocation();
    // Desktop coordinates grow upwards: the grip's distance from the top becomes one from the
    // bottom edge, where a frame's origin is.
    const QPointF origin(mouse.x() - grip.x() * size.width(),
                         mouse.y() - (1 - grip.y()) * size.height());
    // Example: mouse (500, 400), grip (0.25, 0.1) and size 200×100 give origin (500 − 50, 400 −
    // 90) = (450, 310).
    m_env.widgetsScreen->addDropped(widget.release(), origin);
    logAnalyticsEvent(AnalyticsEvent::addWidget(preview->title()));
}

QString MenuContext::typeOf(Brannox::BaseWidget* preview) const
{
    // A null preview, or a class the registry has no kind for, yields an empty type.
    const auto kind = preview ? Brannox::WidgetRegistry::kindOf(*preview) : std::nullopt;
    return kind ? kind->type : QString();
}

QStringList MenuContext::sizeTypes(Brannox::BaseWidget* preview) const
{
    QStringList names;
    if (preview) {
        // Raw names suit QML; sizeLabel and chooseSize turn them back with fromRaw.
        for (Brannox::WidgetSizeType size : preview->supportedSizeTypes())
            names.append(Brannox::toRaw(size));
    }
    return names;
}

QString MenuContext::sizeLabel(const QString& sizeType) const
{
    const auto size = Brannox::fromRaw<Brannox::WidgetSizeType>(sizeType);
    return size ? Brannox::charLabel(*size) : QString();
}

void MenuContext::chooseSize(Brannox::BaseWidget* preview, const QString& sizeType)
{
    const auto size = Brannox::fromRaw<Brannox::WidgetSizeType>(sizeType);
    // An unknown raw name or a null preview leaves the preview's size unchanged.
    if (preview && size)
        preview->editWindow([&](Brannox::WidgetWindow& window) { window.setSizeType(*size); });
}

void MenuContext::toggleWidgetsHidden()
{
    // Only flips the stored setting. The view hears of it through the isWidgetsHiddenChanged
    // connection made in the constructor.
    m_env.preferences.setIsWidgetsHidden(!m_env.preferences.isWidgetsHidden());
}

void MenuContext::showPreferences(const QString& tab)
{
    const auto page = Brannox::fromRaw<PreferenceTab>(tab);
    // An unknown page name is logged and opens nothing.
    if (!page) {
        Brannox::Sherlog::error(QStringLiteral("No settings page ") + tab);
        return;
    }
    // Without a showPreferences callback the row does nothing.
    if (m_env.showPreferences)
        m_env.showPreferences(*page);
}

void MenuContext::quit()
{
    if (m_env.quit)
        m_env.quit();
}

void MenuContext::openLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return;
    // The environment's opener wins; otherwise the desktop's default handler opens the page.
    if (m_env.openUrl)
        m_env.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace Tirvelle
