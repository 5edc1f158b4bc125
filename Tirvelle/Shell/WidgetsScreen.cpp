#include "Tirvelle/Shell/WidgetsScreen.h"

#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/DashboardOverlay.h"
#include "Tirvelle/Shell/GeometryText.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/ScreenGrid.h"
#include "Tirvelle/Shell/WidgetDescriptions.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Platform/CompositingManager.h"

#include <QTimer>

namespace Tirvelle {

namespace {

const QString kFile = QStringLiteral("Tirvelle/WidgetsScreen");

template<typename Message>
void logError(const Message& message, const char* function, int line)
{
    Brannox::Sherlog::error(message, kFile, QString::fromLatin1(function), line);
}

template<typename Message>
void logDebug(const Message& message, const char* function, int line)
{
    Brannox::Sherlog::debug(message, kFile, QString::fromLatin1(function), line);
}

GridMetrics metricsOf(const Preferences& preferences)
{
    return preferences.screenGridStyle() == ScreenGridStyle::sonoma ? GridMetrics::sonoma()
                                                                    : GridMetrics::tirvelle();
}

QList<StoredWidget> storedEntries(const QList<QPointer<Brannox::BaseWidget>>& widgets)
{
    QList<StoredWidget> entries;
    for (const auto& widget : widgets) {
        if (!widget)
            continue;
        const auto kind = Brannox::WidgetRegistry::kindOf(*widget);
        const auto components = Brannox::WidgetRegistry::storedComponents(*widget);
        if (kind && components)
            entries.append({kind->type, *components});
    }
    return entries;
}

} // namespace

std::vector<std::unique_ptr<Brannox::BaseWidget>> WidgetsScreen::defaultSet()
{
    return Brannox::WidgetRegistry::makeFirstRunSet();
}

WidgetsScreen::WidgetsScreen(WidgetWindowEnvironment env, WidgetsStorage& storage,
                             HiddenWidgetsQuestion question, QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_storage(storage)
    , m_question(std::move(question))
    , m_defaultWidgetsCreated(QStringLiteral("kUserDefaultsCreateDefault"), false)
{
    Preferences& preferences = m_env.preferences;
    // Changes only, after they are stored, on the next pass of the event loop.
    connect(
        &preferences, &Preferences::isWidgetsHiddenChanged, this,
        [this, last = preferences.isWidgetsHidden()](bool value) mutable {
            if (std::exchange(last, value) != value)
                updateWidgetsVisibility();
        },
        Qt::QueuedConnection);
    connect(
        &preferences, &Preferences::mirrorAllMonitorsChanged, this,
        [this, last = preferences.mirrorAllMonitors()](bool value) mutable {
            if (std::exchange(last, value) == value)
                return;
            if (m_env.preferences.mirrorAllMonitors())
                mirrorAllWidgetsAtAllScreens();
            else
                unmirrorAllWidgets();
        },
        Qt::QueuedConnection);
    DesktopMonitor& monitor = m_env.monitor;
    connect(&monitor, &DesktopMonitor::screenDisappeared, this,
            [this](const Screen&) { handleScreenDisappeared(); });
    connect(&monitor, &DesktopMonitor::screenAppeared, this, &WidgetsScreen::handleScreenAppeared);
    connect(&monitor, &DesktopMonitor::desktopRemoved, this,
            &WidgetsScreen::moveContainersFromRemoved);
    connect(&monitor, &DesktopMonitor::activeDesktopChanged, this, [this](const Desktop& desktop) {
        showWidgetsIfNeeded(desktop);
        showHiddenContainersIfNeeded(desktop);
    });

    if (preferences.isWidgetsHidden()) {
        const auto remembered = preferences.showHiddenWidgetsOnStart();
        if (!remembered)
            askToShowHiddenWidgets();
        else if (*remembered)
            preferences.setIsWidgetsHidden(false);
    }
}

WidgetsScreen::~WidgetsScreen()
{
    m_dashboard.reset();
    for (WidgetWindowController* container : std::as_const(m_containers))
        delete container;
    m_containers.clear();
    for (Brannox::BaseWidget* widget : std::as_const(m_widgets))
        unsubscribe(widget);
}

// Loading, adding, saving.

void WidgetsScreen::loadOrMakeDefaultContainers()
{
    m_loaded = true;
    m_containers.clear();
    QList<Brannox::BaseWidget*> list;
    if (const auto entries = m_storage.loadEntries()) {
        for (const StoredWidget& entry : *entries) {
            if (auto widget = Brannox::WidgetRegistry::fromStoredComponents(entry.components)) {
                widget->setParent(this);
                list.append(widget.release());
            }
        }
    }
    if (!list.isEmpty()) {
        for (Brannox::BaseWidget* widget : std::as_const(list)) {
            if (auto made = createContainer(*widget, std::nullopt); !made)
                logError(made.error().text, "loadOrMakeDefaultContainers()", __LINE__);
        }
        m_widgets = list;
        Q_EMIT widgetsChanged();
        if (!m_defaultWidgetsCreated.value())
            m_defaultWidgetsCreated.setValue(true);
    } else if (!m_defaultWidgetsCreated.value()) {
        createDefaultWidgets();
        requestSave();
    }
    if (m_env.preferences.mirrorAllMonitors())
        mirrorAllWidgetsAtAllScreens();
    logAnalyticsEvent(AnalyticsEvent::launch(m_widgets));
}

void WidgetsScreen::add(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts)
{
    if (!addWidget(widget, animationStarts) && !m_widgets.contains(widget))
        delete widget;
}

bool WidgetsScreen::addWidget(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts)
{
    const auto screen = directory().screenUnderMouse();
    const auto screenID = screen ? directory().screenIdentifier(*screen) : std::nullopt;
    const auto desktops = directory().desktops();
    const auto desktop = std::find_if(desktops.begin(), desktops.end(), [&](const Desktop& d) {
        return screenID && d.screenID == *screenID;
    });
    if (desktop == desktops.end()) {
        QStringList texts;
        for (const Desktop& d : desktops)
            texts.append(d.description());
        logError(
            QStringLiteral("Adding widget failed, Screen ID: %1, Active Desktops: [%2]")
                .arg(screenID.value_or(QStringLiteral("nil")), texts.join(QStringLiteral(", "))),
            "add(widget:animationStarts:)", __LINE__);
        return false;
    }
    const auto grid = widget->window().gridSize();
    const auto origin = findFreeOrigin(int(grid.columns), int(grid.rows), *desktop);
    if (!origin) {
        logError(origin.error().text, "add(widget:animationStarts:)", __LINE__);
        return false;
    }
    widget->editWindow([&](Brannox::WidgetWindow& window) {
        window.setMainPosition({desktop->screenID, *origin, desktop->spaceID});
    });
    widget->setParent(this);
    m_widgets.append(widget);
    Q_EMIT widgetsChanged();
    if (auto made = createContainer(*widget, animationStarts); !made) {
        logError(made.error().text, "add(widget:animationStarts:)", __LINE__);
        return true;
    }
    requestSave();
    if (m_env.preferences.mirrorAllMonitors()) {
        const auto list = screens();
        const auto ids = directory().screenIdentifiers(list);
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (ids[i])
                mirror(*widget, *ids[i]);
            else
                logError(QStringLiteral("No id for Screen ") + list[i].localizedName,
                         "add(widget:animationStarts:)", __LINE__);
        }
    }
    if (m_env.preferences.isWidgetsHidden())
        m_env.preferences.setIsWidgetsHidden(false);
    logAnalyticsEvent(AnalyticsEvent::widgetsUpdated(m_widgets));
    return true;
}

std::expected<QPointF, Error> WidgetsScreen::findFreeOrigin(int columns, int rows,
                                                            const Desktop& desktop)
{
    const auto list = screens();
    const auto ids = directory().screenIdentifiers(list);
    std::optional<Screen> screen;
    for (qsizetype i = 0; i < list.size() && !screen; ++i) {
        if (ids[i] == desktop.screenID)
            screen = list[i];
    }
    if (!screen)
        return std::unexpected(Error{QStringLiteral("No Screen Found")});

    const bool allSpaces = m_env.preferences.mirrorAllSpaces();
    QList<QRectF> occupied;
    for (const WidgetWindowController* container : std::as_const(m_containers)) {
        const auto position = container->widget().window().position(desktop.screenID);
        if (!position || (!allSpaces && position->spaceID != desktop.spaceID))
            continue;
        occupied.append(QRectF(position->origin,
                               WidgetWindowController::widgetFrameSize(container->widget().window(),
                                                                       m_env.preferences)));
    }

    const ScreenGrid grid(*screen, metricsOf(m_env.preferences));
    // Windows store their origins from the screen's frame; the grid measures heights from the
    // visible frame. Compare and store on the windows' basis, or a dock shifts every cell.
    const double lift = screen->visibleFrame.y() - screen->frame.y();
    const auto cellAt = [&](int row, int column) {
        QRectF frame = grid.relativeWidgetFrame(row, column, columns, rows);
        frame.translate(0, lift);
        return frame;
    };
    const int bandLength = grid.rows() * ScreenGrid::bandWidth;
    for (int i = 0; bandLength > 0; ++i) {
        const int column = ScreenGrid::bandWidth * (i / bandLength) + (i % bandLength) % 2;
        const int row = (i % bandLength) / 2;
        if (column >= grid.columns())
            break;
        if (row + rows >= grid.rows() || column + columns >= grid.columns())
            continue;
        const QRectF candidate = cellAt(row, column);
        const bool taken = std::any_of(occupied.begin(), occupied.end(), [&](const QRectF& r) {
            return r.intersects(candidate) || r == candidate;
        });
        if (!taken)
            return candidate.topLeft();
    }
    return cellAt(0, 0).topLeft();
}

void WidgetsScreen::createDefaultWidgets()
{
    for (std::unique_ptr<Brannox::BaseWidget>& widget : defaultSet())
        add(widget.release(), QPointF(0, 0));
    m_defaultWidgetsCreated.setValue(true);
}

std::expected<void, Error> WidgetsScreen::createContainer(Brannox::BaseWidget& widget,
                                                          std::optional<QPointF> animationStarts)
{
    subscribe(widget);
    const auto main = widget.window().mainPosition();
    if (!main || !main->screenID)
        return std::unexpected(Error{QStringLiteral("ScreenID Error")});
    const auto ids = directory().screenIdentifiers(screens());
    if (ids.contains(main->screenID))
        return showWidgetIfNeeded(widget, *main->screenID, animationStarts);
    if (m_env.preferences.pinWidgetsToScreen())
        return {};
    const auto list = screens();
    if (list.isEmpty())
        return {};
    const auto mainID = directory().requireScreenIdentifier(list.first());
    if (!mainID)
        return {};
    widget.editWindow([](Brannox::WidgetWindow& window) { window.resetPositions(); });
    return showWidgetIfNeeded(widget, *mainID, animationStarts);
}

std::expected<void, Error> WidgetsScreen::showWidgetIfNeeded(Brannox::BaseWidget& widget,
                                                             const QString& screenID,
                                                             std::optional<QPointF> animationStarts)
{
    const auto position = widget.window().position(screenID);
    if (!position) {
        QList<Desktop> onScreen;
        for (const Desktop& desktop : m_env.monitor.desktops()) {
            if (desktop.screenID == screenID)
                onScreen.append(desktop);
        }
        if (onScreen.isEmpty())
            return std::unexpected(Error{QStringLiteral("No desktops on this screen")});
        const auto active = std::find_if(onScreen.begin(), onScreen.end(),
                                         [](const Desktop& d) { return d.isActiveSpace; });
        const Desktop desktop = active != onScreen.end() ? *active : onScreen.first();
        const auto grid = widget.window().gridSize();
        const auto origin = findFreeOrigin(int(grid.columns), int(grid.rows), desktop);
        if (!origin)
            return std::unexpected(origin.error());
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.add({screenID, *origin, desktop.spaceID});
        });
    } else {
        const auto desktops = directory().desktops();
        const auto plain = std::find_if(desktops.begin(), desktops.end(),
                                        [&](const Desktop& d) { return d.screenID == screenID; });
        if (plain == desktops.end())
            return std::unexpected(Error{QStringLiteral("Active space not found")});
        // Every screen has one plain desktop: a Space stored by an older save means that one,
        // not a reason to leave the widget off the desktop.
        if (position->spaceID != plain->spaceID)
            widget.editWindow([&](Brannox::WidgetWindow& window) {
                window.updateSpaceID(plain->spaceID, screenID);
            });
    }
    auto* controller = new WidgetWindowController(widget, screenID, animationStarts, m_env, this);
    if (!m_env.preferences.isWidgetsHidden()) {
        controller->showWindow();
        logDebug(QStringLiteral("Add ") + controller->description(),
                 "showWidgetIfNeeded(_:screenID:animationStarts:)", __LINE__);
    }
    m_containers.append(controller);
    return {};
}

void WidgetsScreen::gracefullyRemoveContainer(qsizetype index)
{
    WidgetWindowController* container = m_containers.at(index);
    logDebug(QStringLiteral("Remove at: %1 ").arg(index) + container->description(),
             "gracefullyRemoveContainer(at:)", __LINE__);
    container->close();
    m_containers.removeAt(index);
    container->deleteLater();
}

void WidgetsScreen::subscribe(Brannox::BaseWidget& widget)
{
    // One pair per widget: a gather or a mirror re-creates containers, not subscriptions.
    if (m_subscriptions.contains(&widget))
        return;
    QPointer<Brannox::BaseWidget> guarded(&widget);
    m_subscriptions.insert(&widget, {connect(&widget, &Brannox::BaseWidget::isDeletedChanged, this,
                                             [this, guarded] {
                                                 if (guarded && guarded->isDeleted())
                                                     removeDeletedWidget(guarded);
                                             }),
                                     connect(
                                         &widget, &Brannox::BaseWidget::changed, this,
                                         [this, guarded] {
                                             if (guarded && !guarded->isDeleted())
                                                 requestSave();
                                         },
                                         Qt::QueuedConnection)});
}

void WidgetsScreen::unsubscribe(Brannox::BaseWidget* widget)
{
    for (const auto& connection : m_subscriptions.take(widget))
        disconnect(connection);
}

void WidgetsScreen::removeDeletedWidget(Brannox::BaseWidget* widget)
{
    for (qsizetype i = m_containers.size() - 1; i >= 0; --i) {
        if (&m_containers[i]->widget() == widget)
            gracefullyRemoveContainer(i);
    }
    // Also without a window (its screen away): a deleted widget must not come back.
    m_widgets.removeAll(widget);
    unsubscribe(widget);
    Q_EMIT widgetsChanged();
    requestSave();
    logAnalyticsEvent(AnalyticsEvent::removeWidget(widget->title()));
    logAnalyticsEvent(AnalyticsEvent::widgetsUpdated(m_widgets));
    widget->deleteLater();
}

void WidgetsScreen::requestSave()
{
    QList<QPointer<Brannox::BaseWidget>> snapshot;
    for (Brannox::BaseWidget* widget : std::as_const(m_widgets))
        snapshot.append(widget);
    m_storage.scheduleSaveEntries([snapshot] { return storedEntries(snapshot); });
}

void WidgetsScreen::saveWidgetsOnQuit()
{
    if (!m_loaded)
        return;
    QList<QPointer<Brannox::BaseWidget>> snapshot;
    for (Brannox::BaseWidget* widget : std::as_const(m_widgets))
        snapshot.append(widget);
    m_storage.saveEntries(storedEntries(snapshot));
    m_storage.cancelPendingSave();
}

// Screens, Spaces and mirroring.

bool WidgetsScreen::isMainContainer(const WidgetWindowController& container) const
{
    const auto main = container.widget().window().mainPosition();
    return main && main->screenID == container.screenID();
}

bool WidgetsScreen::liesOn(const std::optional<QString>& screenID,
                           const std::optional<QString>& spaceID, const Desktop& desktop) const
{
    return screenID == desktop.screenID && spaceID && *spaceID == desktop.spaceID;
}

void WidgetsScreen::handleScreenAppeared(const Screen& screen)
{
    const auto id = directory().screenIdentifier(screen);
    const auto desktops = directory().desktops();
    const auto desktop = std::find_if(desktops.begin(), desktops.end(),
                                      [&](const Desktop& d) { return id && d.screenID == *id; });
    if (desktop == desktops.end())
        return;
    showWidgetsIfNeeded(*desktop);
    showHiddenContainersIfNeeded(*desktop);
    if (!m_env.preferences.pinWidgetsToScreen()) {
        for (WidgetWindowController* container : QList(m_containers))
            container->saveWidgetPosition();
    }
}

void WidgetsScreen::handleScreenDisappeared()
{
    QStringList ids;
    for (const auto& id : directory().screenIdentifiers(m_env.monitor.screens())) {
        if (id)
            ids.append(*id);
    }
    for (qsizetype i = m_containers.size() - 1; i >= 0; --i) {
        if (!isMainContainer(*m_containers[i]) && !ids.contains(m_containers[i]->screenID()))
            gracefullyRemoveContainer(i);
    }
    if (m_env.preferences.pinWidgetsToScreen()) {
        for (qsizetype i = m_containers.size() - 1; i >= 0; --i) {
            if (!ids.contains(m_containers[i]->screenID()))
                gracefullyRemoveContainer(i);
        }
    } else {
        for (WidgetWindowController* container : QList(m_containers))
            container->saveWidgetPosition();
    }
}

void WidgetsScreen::moveContainersFromRemoved(const Desktop& desktop)
{
    for (qsizetype i = m_containers.size() - 1; i >= 0; --i) {
        if (i >= m_containers.size())
            continue;
        Brannox::BaseWidget& widget = m_containers[i]->widget();
        const auto main = widget.window().mainPosition();
        if (!main || !liesOn(main->screenID, main->spaceID, desktop))
            continue;
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.setMainPosition({main->screenID, main->origin, std::nullopt});
        });
        const QString screenID = m_containers[i]->screenID();
        gracefullyRemoveContainer(i);
        if (auto made = showWidgetIfNeeded(widget, screenID, std::nullopt); !made)
            logError(made.error().text, "moveContainersFromRemoved(desktop:)", __LINE__);
    }
}

void WidgetsScreen::showWidgetsIfNeeded(const Desktop& desktop)
{
    QList<const Brannox::BaseWidget*> shown;
    for (const WidgetWindowController* container : std::as_const(m_containers)) {
        if (isMainContainer(*container))
            shown.append(&container->widget());
    }
    for (Brannox::BaseWidget* widget : QList(m_widgets)) {
        const auto main = widget->window().mainPosition();
        if (shown.contains(widget) || !main || !liesOn(main->screenID, main->spaceID, desktop))
            continue;
        if (auto made = showWidgetIfNeeded(*widget, desktop.screenID, std::nullopt); !made)
            logError(made.error().text, "showWidgetsIfNeeded(atDesktop:)", __LINE__);
    }
    if (m_env.preferences.mirrorAllMonitors())
        mirrorAllWidgets(desktop.screenID);
}

void WidgetsScreen::showHiddenContainersIfNeeded(const Desktop& desktop)
{
    if (m_env.preferences.isWidgetsHidden())
        return;
    QList<WidgetWindowController*> candidates;
    for (WidgetWindowController* container : std::as_const(m_containers)) {
        if (!container->isVisible())
            candidates.append(container);
    }
    for (WidgetWindowController* container : std::as_const(candidates)) {
        const auto main = container->widget().window().mainPosition();
        if (!main || !liesOn(main->screenID, main->spaceID, desktop))
            continue;
        container->showWindow();
        logDebug(QStringLiteral("Show ") + container->description(),
                 "showHiddenContainersIfNeeded(atDesktop:)", __LINE__);
    }
}

void WidgetsScreen::mirror(Brannox::BaseWidget& widget, const QString& screenID)
{
    for (const WidgetWindowController* container : std::as_const(m_containers)) {
        if (&container->widget() == &widget && container->screenID() == screenID)
            return;
    }
    logDebug(QStringLiteral("Mirror ") + WidgetDescriptions::widget(widget) +
                 QStringLiteral(", at Screen: ") + GeometryText::lastFour(screenID),
             "mirror(widget:atScreenID:)", __LINE__);
    if (auto made = showWidgetIfNeeded(widget, screenID, std::nullopt); !made)
        logError(made.error().text, "mirror(widget:atScreenID:)", __LINE__);
}

void WidgetsScreen::mirrorAllWidgetsAtAllScreens()
{
    const auto list = screens();
    const auto ids = directory().screenIdentifiers(list);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!ids[i]) {
            logError(QStringLiteral("No id for Screen ") + list[i].localizedName,
                     "mirrorAllWidgetsAtAllScreens()", __LINE__);
            continue;
        }
        mirrorAllWidgets(*ids[i]);
    }
}

void WidgetsScreen::mirrorAllWidgets(const QString& screenID)
{
    for (Brannox::BaseWidget* widget : QList(m_widgets))
        mirror(*widget, screenID);
}

void WidgetsScreen::unmirrorAllWidgets()
{
    for (qsizetype i = m_containers.size() - 1; i >= 0; --i) {
        if (!isMainContainer(*m_containers[i]))
            gracefullyRemoveContainer(i);
    }
}

// Hiding, dashboard, gathering, reset.

void WidgetsScreen::updateWidgetsVisibility()
{
    if (m_env.preferences.isWidgetsHidden()) {
        for (WidgetWindowController* container : std::as_const(m_containers))
            container->close();
        return;
    }
    for (const Desktop& desktop : directory().desktops())
        showHiddenContainersIfNeeded(desktop);
}

void WidgetsScreen::askToShowHiddenWidgets()
{
    if (!m_question)
        return;
    const HiddenWidgetsAnswer answer = m_question();
    m_env.preferences.setIsWidgetsHidden(!answer.show);
    if (answer.dontAskAgain)
        m_env.preferences.setShowHiddenWidgetsOnStart(answer.show);
}

void WidgetsScreen::showDashboard()
{
    const auto screen = directory().screenUnderMouse();
    if (!screen)
        return;
    const auto screenID = directory().screenIdentifier(*screen);
    auto overlay = std::make_unique<DashboardOverlay>(m_env.compositing.isRunning());
    connect(overlay.get(), &DashboardOverlay::tapped, this, &WidgetsScreen::hideDashboard,
            Qt::QueuedConnection);
    // One pixel taller than the screen, upwards: window managers take an undecorated window
    // that exactly fills a monitor for an old-style fullscreen one and stack it over every
    // window we lift above it.
    overlay->setGeometry(
        m_env.server.coordinates().toNative(screen->frame).toRect().adjusted(0, -1, 0, 0));
    const WId overlayId = overlay->winId();
    (void)m_env.server.setWindowSkipsTaskbarAndPager(overlayId, true);
    (void)m_env.server.setWindowLayer(overlayId, WindowLayer::Above);
    overlay->show();
    overlay->requestActivate();

    if (m_env.preferences.isWidgetsHidden()) {
        for (WidgetWindowController* container : std::as_const(m_containers))
            container->showWindow();
    }
    auto context = std::make_unique<DashboardContext>();
    QList<QPointer<WidgetWindowController>> onScreen;
    for (WidgetWindowController* container : std::as_const(m_containers)) {
        if (!screenID || container->screenID() != *screenID)
            continue;
        onScreen.append(container);
        if (!container->isRaisedAbove()) {
            container->setRaisedAbove(true);
            context->affectedContainers.append(container);
        }
    }
    // All lifted windows share the overlay's layer: put this screen's widgets on top of it,
    // again once the overlay is mapped.
    const auto raise = [this, onScreen, overlayId] {
        for (const auto& container : onScreen) {
            if (container && container->isVisible())
                (void)m_env.server.stackWindowAbove(container->window()->winId(), overlayId);
        }
    };
    raise();
    QTimer::singleShot(150, overlay.get(), raise);
    connect(overlay.get(), &QWindow::visibleChanged, overlay.get(), raise);
    context->window = std::move(overlay);
    context->wasHidden = m_env.preferences.isWidgetsHidden();
    m_dashboard = std::move(context);
}

void WidgetsScreen::hideDashboard()
{
    if (!m_dashboard)
        return;
    std::unique_ptr<DashboardContext> context = std::move(m_dashboard);
    context->window->close();
    for (const auto& container : std::as_const(context->affectedContainers)) {
        if (container)
            container->setRaisedAbove(false);
    }
    // What counts is whether widgets are hidden now: the user may have shown them meanwhile.
    if (m_env.preferences.isWidgetsHidden()) {
        for (WidgetWindowController* container : std::as_const(m_containers))
            container->close();
    }
    context->window.release()->deleteLater();
}

void WidgetsScreen::closeAllContainers()
{
    for (WidgetWindowController* container : std::as_const(m_containers)) {
        container->close();
        container->deleteLater();
    }
    m_containers.clear();
}

void WidgetsScreen::gatherWidgets()
{
    closeAllContainers();
    const QList<Brannox::BaseWidget*> list = std::exchange(m_widgets, {});
    for (Brannox::BaseWidget* widget : list) {
        widget->editWindow([](Brannox::WidgetWindow& window) { window.resetPositions(); });
        // A widget that finds no place now keeps its place in the list, or the next save
        // would lose it.
        if (!addWidget(widget, std::nullopt) && !m_widgets.contains(widget))
            m_widgets.append(widget);
    }
    Q_EMIT widgetsChanged();
}

void WidgetsScreen::resetWidgets()
{
    closeAllContainers();
    for (Brannox::BaseWidget* widget : std::exchange(m_widgets, {})) {
        unsubscribe(widget);
        widget->deleteLater();
    }
    Q_EMIT widgetsChanged();
    createDefaultWidgets();
    requestSave();
    logAnalyticsEvent(AnalyticsEvent::widgetsUpdated(m_widgets));
}

} // namespace Tirvelle
