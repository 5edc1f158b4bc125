/*
 * Owns the list of widgets and one WidgetWindowController per widget per screen, kept in
 * m_containers. The constructor routes WidgetList's signals here: widgets loaded one by one get
 * windows as they arrive, and loadFinished ends loading. Adds go through addOrDiscard and
 * addWidget, which pick a desktop and an origin and store the main position. The widget is then
 * appended and createContainer / showWidgetIfNeeded build its window. Hiding closes windows but
 * keeps the controllers. Gathering and resetting close and drop every controller and then add the
 * widgets again.
 */
#include "Tirvelle/Shell/WidgetsScreen.h"

#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/Dashboard.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/ScreenFollower.h"
#include "Tirvelle/Shell/ScreenGrid.h"
#include "Tirvelle/Shell/WidgetList.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NotificationRequest.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QLineF>

namespace Tirvelle {

namespace {

// Passed as the file name with every log line from here.
const QString kScreenFile = QStringLiteral("Tirvelle/WidgetsScreen");

template<typename Message>
void logError(const Message& message, const char* function, int line)
{
    Brannox::Sherlog::error(message, kScreenFile, QString::fromLatin1(function), line);
}

template<typename Message>
void logDebug(const Message& message, const char* function, int line)
{
    Brannox::Sherlog::debug(message, kScreenFile, QString::fromLatin1(function), line);
}

// The grid cell metrics follow the screen grid style preference; every grid built below uses them.
GridMetrics metricsOf(const Preferences& preferences)
{
    return preferences.screenGridStyle() == ScreenGridStyle::sonoma ? GridMetrics::sonoma()
                                                                    : GridMetrics::tirvelle();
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
    , m_question(std::move(question))
    , m_list(std::make_unique<WidgetList>(storage))
    , m_defaultWidgetsCreated(QStringLiteral("kUserDefaultsCreateDefault"), false)
{
    // The lambda keeps its own copy of the last value it saw. std::exchange hands back the old
    // value, so visibility is only updated on a real change, such as false to true, and never on a
    // repeat of the same value.
    Preferences& preferences = m_env.preferences;
    // Changes only, after they are stored, on the next pass of the event loop.
    connect(
        &preferences, &Preferences::isWidgetsHiddenChanged, this,
        [this, last = preferences.isWidgetsHidden()](bool value) mutable {
            if (std::exchange(last, value) != value)
                updateWidgetsVisibility();
        },
        Qt::QueuedConnection);
    connect(m_list.get(), &WidgetList::widgetDeleted, this, &WidgetsScreen::removeDeletedWidget);
    // Inserted, removed and reset rows all come out as a single widgetsChanged.
    connect(m_list.get(), &WidgetList::rowsInserted, this, &WidgetsScreen::widgetsChanged);
    connect(m_list.get(), &WidgetList::rowsRemoved, this, &WidgetsScreen::widgetsChanged);
    connect(m_list.get(), &WidgetList::modelReset, this, &WidgetsScreen::widgetsChanged);
    // Each widget that loads asynchronously gets its window as it arrives. A failure is only
    // logged, and the widget stays in the list.
    connect(m_list.get(), &WidgetList::widgetLoaded, this, [this](Brannox::BaseWidget* widget) {
        if (auto made = createContainer(*widget, std::nullopt); !made)
            logError(made.error().text, "loadOrMakeDefaultContainers()", __LINE__);
    });
    // Once anything has loaded, the first-run set is marked as made, so later starts never make
    // it.
    connect(m_list.get(), &WidgetList::loadFinished, this, [this] {
        if (!m_defaultWidgetsCreated.value())
            m_defaultWidgetsCreated.setValue(true);
        finishLoading();
    });
    // Made after the list connections and handed *this.
    m_follower = std::make_unique<ScreenFollower>(*this);
    m_dashboard = std::make_unique<Dashboard>(*this);

    // With widgets hidden at launch, a remembered answer of true unhides them and a remembered
    // false leaves them hidden. With no remembered answer the user is asked.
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
    // The dashboard and follower go first because they were built around this object and its
    // containers. Controllers are deleted at once, not later, so none outlives the screen. The
    // list goes last.
    m_dashboard.reset();
    m_follower.reset();
    for (WidgetWindowController* container : std::as_const(m_containers))
        delete container;
    m_containers.clear();
    m_list.reset();
}

const QList<Brannox::BaseWidget*>& WidgetsScreen::widgets() const
{
    return m_list->widgets();
}

// Loading, adding, saving.

void WidgetsScreen::loadOrMakeDefaultContainers()
{
    // A window made before loading must not stay on the desktop without its controller.
    closeAllContainers();
    // An asynchronous load returns here, and finishLoading then comes from loadFinished. The other
    // results finish synchronously below.
    switch (m_list->load()) {
    case WidgetList::LoadResult::loading:
        return; // finished by loadFinished
    case WidgetList::LoadResult::nothing:
        // A damaged settings file that lost the list is no first run: the first-run set would
        // stand in for the user's widgets, kept in the file's copy.
        if (Brannox::UserDefaults::standard().wasDamaged() &&
            !Brannox::UserDefaults::standard().contains(QString(WidgetsStorage::listKey))) {
            logError(QStringLiteral("The settings file was damaged and the widget list lost; "
                                    "no first-run widgets are made"),
                     "loadOrMakeDefaultContainers()", __LINE__);
            // Nor is the next start, once the list without those widgets is written.
            m_defaultWidgetsCreated.setValue(true);
        } else if (!m_defaultWidgetsCreated.value()) {
            // The first-run set is saved at once, so a crash before the next save does not make it
            // again.
            createDefaultWidgets();
            requestSave();
        }
        break;
    case WidgetList::LoadResult::unreadable:
        // A list is stored, so this is no first run; the empty desktop is not saved over it.
        break;
    }
    // Reached for both the nothing and the unreadable results.
    finishLoading();
}

bool WidgetsScreen::isFirstLaunch() const
{
    return !m_defaultWidgetsCreated.value() &&
           !m_defaultWidgetsCreated.container().lostToDamage(m_defaultWidgetsCreated.key());
}

void WidgetsScreen::finishLoading()
{
    m_loaded = true;
    // With mirroring on, every widget is copied onto every screen once loading is done.
    if (m_env.preferences.mirrorAllMonitors())
        m_follower->mirrorAllWidgetsAtAllScreens();
    logAnalyticsEvent(AnalyticsEvent::launch(widgets()));
    Q_EMIT loaded();
}

void WidgetsScreen::add(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts)
{
    addOrDiscard(widget, animationStarts, std::nullopt, Room::anyScreenOrNone);
}

void WidgetsScreen::addDropped(Brannox::BaseWidget* widget, const QPointF& origin)
{
    addOrDiscard(widget, std::nullopt, origin, Room::anyScreenOrNone);
}

// A widget that failed to be added is deleted only if it is not in the list. One appended without
// a window stays owned by the list.
void WidgetsScreen::addOrDiscard(Brannox::BaseWidget* widget,
                                 std::optional<QPointF> animationStarts,
                                 std::optional<QPointF> droppedAt, Room room)
{
    if (!addWidget(widget, animationStarts, droppedAt, room) && !widgets().contains(widget))
        delete widget;
}

bool WidgetsScreen::addWidget(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts,
                              std::optional<QPointF> droppedAt, Room room)
{
    // With no screen under the mouse, screenID is nullopt and no desktop can match.
    const auto screen = directory().screenUnderMouse();
    const auto screenID = screen ? directory().screenIdentifier(*screen) : std::nullopt;
    const auto desktops = directory().desktops();
    const auto desktop = std::find_if(desktops.begin(), desktops.end(), [&](const Desktop& d) {
        return screenID && d.screenID == *screenID;
    });
    // The log lists every known desktop so the mismatch can be seen.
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
    std::optional<Placement> placement;
    // User adds search every screen and may refuse. The other case always takes the drop point or
    // the screen's free origin, and that is the top-left cell when the screen is full.
    if (room == Room::anyScreenOrNone) {
        placement = findFreePlacement(*widget, *desktop, *screen, droppedAt);
        if (!placement) {
            tellNoRoom(*widget);
            return false;
        }
    } else {
        const auto grid = widget->window().gridSize();
        const auto origin = droppedAt ? droppedOrigin(*droppedAt, int(grid.rows), *screen)
                                      : findFreeOrigin(int(grid.columns), int(grid.rows), *desktop);
        if (!origin) {
            logError(origin.error().text, "add(widget:animationStarts:)", __LINE__);
            return false;
        }
        placement = Placement{*desktop, *origin};
    }
    // The main position is stored before createContainer, which reads mainPosition to choose the
    // screen.
    widget->editWindow([&](Brannox::WidgetWindow& window) {
        window.setMainPosition(
            {placement->desktop.screenID, placement->origin, placement->desktop.spaceID});
    });
    m_list->append(widget);
    // Returns true because the widget is already in the list; that keeps addOrDiscard from
    // deleting it.
    if (auto made = createContainer(*widget, animationStarts); !made) {
        logError(made.error().text, "add(widget:animationStarts:)", __LINE__);
        return true;
    }
    requestSave();
    // ids runs parallel to list, so ids[i] is the identifier of list[i], or none.
    if (m_env.preferences.mirrorAllMonitors()) {
        const auto list = screens();
        const auto ids = directory().screenIdentifiers(list);
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (ids[i])
                m_follower->mirror(*widget, *ids[i]);
            else
                logError(QStringLiteral("No id for Screen ") + list[i].localizedName,
                         "add(widget:animationStarts:)", __LINE__);
        }
    }
    // Adding a widget always makes the widgets visible again.
    if (m_env.preferences.isWidgetsHidden())
        m_env.preferences.setIsWidgetsHidden(false);
    logAnalyticsEvent(AnalyticsEvent::widgetsUpdated(widgets()));
    return true;
}

std::expected<QPointF, Error> WidgetsScreen::findFreeOrigin(int columns, int rows,
                                                            const Desktop& desktop)
{
    const auto list = screens();
    const auto ids = directory().screenIdentifiers(list);
    std::optional<Screen> screen;
    // The desktop's screen is found by matching identifiers, because a Desktop carries only the
    // screenID.
    for (qsizetype i = 0; i < list.size() && !screen; ++i) {
        if (ids[i] == desktop.screenID)
            screen = list[i];
    }
    if (!screen)
        return std::unexpected(Error{QStringLiteral("No Screen Found")});

    return ScreenGrid(*screen, metricsOf(m_env.preferences))
        .freeOrigin(columns, rows, occupiedRects(desktop));
}

QList<QRectF> WidgetsScreen::occupiedRects(const Desktop& desktop) const
{
    // With mirrorAllSpaces set, a widget on any Space of the screen counts as taken room.
    // Otherwise only widgets on the desktop's own Space count.
    const bool allSpaces = m_env.preferences.mirrorAllSpaces();
    QList<QRectF> occupied;
    for (const WidgetWindowController* container : std::as_const(m_containers)) {
        const auto position = container->widget().window().position(desktop.screenID);
        if (!position || (!allSpaces && position->spaceID != desktop.spaceID))
            continue;
        // Each rect is the stored origin relative to the screen, sized by the widget's frame under
        // the current preferences.
        occupied.append(QRectF(position->origin,
                               WidgetWindowController::widgetFrameSize(container->widget().window(),
                                                                       m_env.preferences)));
    }
    return occupied;
}

std::optional<WidgetsScreen::Placement>
WidgetsScreen::findFreePlacement(const Brannox::BaseWidget& widget, const Desktop& preferred,
                                 const Screen& screen, std::optional<QPointF> droppedAt) const
{
    const auto grid = widget.window().gridSize();
    const int columns = int(grid.columns);
    const int rows = int(grid.rows);
    // A drop lands exactly where it fell (snapped if that is on) when that rect is free on the
    // preferred desktop.
    if (droppedAt) {
        const auto placed = droppedOrigin(*droppedAt, rows, screen);
        const QSizeF size =
            WidgetWindowController::widgetFrameSize(widget.window(), m_env.preferences);
        if (placed && ScreenGrid::isFree(QRectF(*placed, size), occupiedRects(preferred)))
            return Placement{preferred, *placed};
    }
    // Preferred desktop first, then the others with duplicates left out.
    QList<Desktop> order{preferred};
    for (const Desktop& desktop : directory().desktops()) {
        if (!order.contains(desktop))
            order.append(desktop);
    }
    const QList<Screen> list = screens();
    const auto ids = directory().screenIdentifiers(list);
    std::optional<Placement> nearest;
    double nearestDistance = 0;
    for (const Desktop& desktop : std::as_const(order)) {
        const qsizetype at = ids.indexOf(std::optional<QString>(desktop.screenID));
        // Desktops whose screen has no identifier among the current screens are skipped.
        if (at < 0)
            continue;
        const ScreenGrid screenGrid(list.at(at), metricsOf(m_env.preferences));
        for (const QPointF& origin :
             screenGrid.freeOrigins(columns, rows, occupiedRects(desktop))) {
            // Without a drop, the first free cell in this order wins.
            if (!droppedAt)
                return Placement{desktop, origin};
            // Origins are relative to the screen, so its frame's top-left is added back. A screen
            // at (1440, 0) with origin (20, 40) gives (1460, 40), which is about 72.1 from a drop
            // at (1500, 100).
            const double distance =
                QLineF(origin + list.at(at).frame.topLeft(), *droppedAt).length();
            if (!nearest || distance < nearestDistance) {
                nearest = Placement{desktop, origin};
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

void WidgetsScreen::tellNoRoom(const Brannox::BaseWidget& widget) const
{
    // The refusal is logged as a warning and also shown to the user as a notification about 0.1 s
    // later.
    Brannox::Sherlog::warning(
        QStringLiteral("No free place for %1 on any screen; not added").arg(widget.title()),
        kScreenFile, QStringLiteral("add(widget:animationStarts:)"), __LINE__);
    Brannox::NotificationRequest request;
    request.identifier = QStringLiteral("no-room-for-widget");
    request.content.title = QStringLiteral("No room for the widget");
    request.content.body =
        QStringLiteral("“%1” was not added: every place on your screens is taken. Remove a "
                       "widget to make room.")
            .arg(widget.title());
    request.trigger = Brannox::NotificationTrigger::timeInterval(0.1, false);
    // A notification that cannot be posted is only logged at info level.
    if (const auto added = Brannox::WidgetsContext::shared().add(request); !added)
        Brannox::Sherlog::info(QStringLiteral("No-room notice not posted: ") + added.error());
}

std::expected<QPointF, Error> WidgetsScreen::droppedOrigin(const QPointF& origin, int rows,
                                                           const Screen& screen) const
{
    QPointF placed = origin;
    // With snapping on, the drop moves to the nearest candidate cell origin of that height. If
    // there is none, the raw drop point is kept.
    if (m_env.preferences.snapGrid()) {
        const ScreenGrid grid(screen, metricsOf(m_env.preferences));
        if (auto snapped = ScreenGrid::nearest(grid.candidateOrigins(rows), origin))
            placed = *snapped;
    }
    // The result is relative to the screen: a raw drop at (1500, 100) on a screen at (1440, 0)
    // becomes (60, 100).
    return placed - screen.frame.topLeft();
}

void WidgetsScreen::createDefaultWidgets()
{
    // Each widget is released into addOrDiscard and animates from (0, 0). The thisScreen mode
    // keeps the set on the screen under the mouse.
    for (std::unique_ptr<Brannox::BaseWidget>& widget : defaultSet())
        addOrDiscard(widget.release(), QPointF(0, 0), std::nullopt, Room::thisScreen);
    // Set after the loop, so it is set even when some adds fail.
    m_defaultWidgetsCreated.setValue(true);
}

std::expected<void, Error> WidgetsScreen::createContainer(Brannox::BaseWidget& widget,
                                                          std::optional<QPointF> animationStarts)
{
    const auto main = widget.window().mainPosition();
    if (!main || !main->screenID)
        return std::unexpected(Error{QStringLiteral("ScreenID Error")});
    const auto ids = directory().screenIdentifiers(screens());
    // If the widget's main screen is present, its window opens there.
    if (ids.contains(main->screenID))
        return showWidgetIfNeeded(widget, *main->screenID, animationStarts);
    // A pinned widget whose screen is gone gets no window but stays in the list.
    if (m_env.preferences.pinWidgetsToScreen())
        return {};
    const auto list = screens();
    if (list.isEmpty())
        return {};
    const auto mainID = directory().requireScreenIdentifier(list.first());
    if (!mainID)
        return {};
    // Otherwise its positions are cleared and it moves to the first screen, where a free origin is
    // found again.
    widget.editWindow([](Brannox::WidgetWindow& window) { window.resetPositions(); });
    return showWidgetIfNeeded(widget, *mainID, animationStarts);
}

std::expected<void, Error> WidgetsScreen::showWidgetIfNeeded(Brannox::BaseWidget& widget,
                                                             const QString& screenID,
                                                             std::optional<QPointF> animationStarts)
{
    const auto position = widget.window().position(screenID);
    // This screen has no stored position yet. The widget goes onto the screen's active Space, or
    // else its first desktop, at a free origin.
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
    // Parented to this. It is appended even while widgets are hidden, so unhiding can show it
    // later.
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
    // It leaves the list before deletion is scheduled, so no later pass over m_containers reaches
    // it.
    m_containers.removeAt(index);
    container->deleteLater();
}

void WidgetsScreen::removeDeletedWidget(Brannox::BaseWidget* widget)
{
    // Walks backwards, so removeAt does not shift the indices not yet visited.
    for (qsizetype i = m_containers.size() - 1; i >= 0; --i) {
        if (&m_containers[i]->widget() == widget)
            gracefullyRemoveContainer(i);
    }
    // Also without a window (its screen away): a deleted widget must not come back.
    const QString title = widget->title();
    m_list->remove(widget);
    requestSave();
    logAnalyticsEvent(AnalyticsEvent::removeWidget(title));
    logAnalyticsEvent(AnalyticsEvent::widgetsUpdated(widgets()));
}

void WidgetsScreen::requestSave()
{
    m_list->requestSave();
}

void WidgetsScreen::saveWidgetsOnQuit()
{
    // Moves still in progress are finished first, so the saved positions are the final ones.
    for (WidgetWindowController* container : std::as_const(m_containers))
        container->finishMoving();
    m_list->saveNow();
}

bool WidgetsScreen::isMainContainer(const WidgetWindowController& container)
{
    const auto main = container.widget().window().mainPosition();
    return main && main->screenID == container.screenID();
}

bool WidgetsScreen::liesOn(const std::optional<QString>& screenID,
                           const std::optional<QString>& spaceID, const Desktop& desktop)
{
    // A position with no Space never lies on any desktop.
    return screenID == desktop.screenID && spaceID && *spaceID == desktop.spaceID;
}

// Hiding, gathering, reset.

void WidgetsScreen::updateWidgetsVisibility()
{
    // Hiding closes the windows but keeps the controllers. Showing asks the follower to reopen any
    // hidden containers on each desktop.
    if (m_env.preferences.isWidgetsHidden()) {
        for (WidgetWindowController* container : std::as_const(m_containers))
            container->close();
        return;
    }
    for (const Desktop& desktop : directory().desktops())
        m_follower->showHiddenContainersIfNeeded(desktop);
}

void WidgetsScreen::askToShowHiddenWidgets()
{
    // Without a question callback, the hidden state is left as it is.
    if (!m_question)
        return;
    const HiddenWidgetsAnswer answer = m_question();
    // An answer of true unhides. dontAskAgain stores that same answer for the next launch.
    m_env.preferences.setIsWidgetsHidden(!answer.show);
    if (answer.dontAskAgain)
        m_env.preferences.setShowHiddenWidgetsOnStart(answer.show);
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
    // Every widget keeps its place in the list, also one that finds no cell now: the next save
    // would lose it otherwise.
    for (Brannox::BaseWidget* widget : QList(widgets())) {
        widget->editWindow([](Brannox::WidgetWindow& window) { window.resetPositions(); });
        addWidget(widget, std::nullopt, std::nullopt, Room::thisScreen);
    }
}

void WidgetsScreen::resetWidgets()
{
    // Windows are closed and the list emptied before the first-run set is made again and saved.
    closeAllContainers();
    m_list->clear();
    createDefaultWidgets();
    requestSave();
    logAnalyticsEvent(AnalyticsEvent::widgetsUpdated(widgets()));
}

} // namespace Tirvelle
