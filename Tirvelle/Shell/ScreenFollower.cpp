/*
 * Adds, removes, moves and re-shows the widget windows (containers) of the WidgetsScreen it was
 * built with, in answer to screen, desktop and mirroring changes. The constructor connects the
 * desktop monitor's signals and the mirror preference to the handlers. Each handler reads the
 * connected screens afresh through the monitor's screen directory, so the only state it shares is
 * the WidgetsScreen's container and widget lists. Loops that remove containers walk the list from
 * the end, so a removal never shifts an index still to be visited. Loops over widgets or
 * containers that may change iterate a copy. Moving a widget first edits its window record and
 * then asks the WidgetsScreen to show it.
 */
#include "Tirvelle/Shell/ScreenFollower.h"

#include "Tirvelle/Shell/GeometryText.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetDescriptions.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WidgetsScreen.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Sherlog.h"

namespace Tirvelle {

namespace {

// Every log line from this file carries this one source tag.
const QString kFollowerFile = QStringLiteral("Tirvelle/ScreenFollower");

// The helpers forward to Sherlog with the fixed tag and turn the function name from Latin-1 text
// into a QString.
template<typename Message>
void followerLogError(const Message& message, const char* function, int line)
{
    Brannox::Sherlog::error(message, kFollowerFile, QString::fromLatin1(function), line);
}

template<typename Message>
void followerLogDebug(const Message& message, const char* function, int line)
{
    Brannox::Sherlog::debug(message, kFollowerFile, QString::fromLatin1(function), line);
}

} // namespace

ScreenFollower::ScreenFollower(WidgetsScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
{
    // The lambda keeps a reference to the preferences, which stay valid only as long as the screen
    // that owns them.
    Preferences& preferences = screen.environment().preferences;
    connect(
        &preferences, &Preferences::mirrorAllMonitorsChanged, this,
        [this, &preferences, last = preferences.mirrorAllMonitors()](bool value) mutable {
            if (std::exchange(last, value) == value)
                return;
            // The branch reads the preference again when the queued call runs, rather than using
            // the signal's argument.
            if (preferences.mirrorAllMonitors())
                mirrorAllWidgetsAtAllScreens();
            else
                unmirrorAllWidgets();
        },
        Qt::QueuedConnection);
    DesktopMonitor& monitor = screen.environment().monitor;
    // The gone screen is ignored; the handler works only from the screens still connected.
    connect(&monitor, &DesktopMonitor::screenDisappeared, this,
            [this](const Screen&) { handleScreenDisappeared(); });
    connect(&monitor, &DesktopMonitor::screenAppeared, this, &ScreenFollower::handleScreenAppeared);
    connect(&monitor, &DesktopMonitor::desktopRemoved, this,
            &ScreenFollower::moveContainersFromRemoved);
    // Missing windows are made first and hidden ones are shown after, so both kinds are visible on
    // the newly active desktop.
    connect(&monitor, &DesktopMonitor::activeDesktopChanged, this, [this](const Desktop& desktop) {
        showWidgetsIfNeeded(desktop);
        showHiddenContainersIfNeeded(desktop);
    });
}

ScreenFollower::~ScreenFollower() = default;

void ScreenFollower::handleScreenAppeared(const Screen& screen)
{
    // The identifier is empty when the screen is not among the connected ones.
    const auto id = m_screen.environment().monitor.screenDirectory().screenIdentifier(screen);
    const auto desktops = m_screen.environment().monitor.screenDirectory().desktops();
    // The lambda needs an identifier, so an unidentified screen matches no desktop and the handler
    // returns below.
    const auto desktop = std::find_if(desktops.begin(), desktops.end(),
                                      [&](const Desktop& d) { return id && d.screenID == *id; });
    if (desktop == desktops.end())
        return;
    // Order: show the widgets whose main position lies here, then pull in unpinned widgets whose
    // screen is gone, then reveal the containers that are hidden.
    showWidgetsIfNeeded(*desktop);
    if (!m_screen.environment().preferences.pinWidgetsToScreen())
        moveStrandedWidgets(*desktop);
    showHiddenContainersIfNeeded(*desktop);
    // Unpinned widgets may have moved, so every container stores its current position; the loop
    // iterates a copy of the list.
    if (!m_screen.environment().preferences.pinWidgetsToScreen()) {
        for (WidgetWindowController* container : QList(m_screen.containers()))
            container->saveWidgetPosition();
    }
}

void ScreenFollower::moveStrandedWidgets(const Desktop& desktop)
{
    const Screens& directory = m_screen.environment().monitor.screenDirectory();
    // Only identified, connected screens count as present; a widget whose main screen is not in
    // this list is stranded.
    QStringList ids;
    for (const auto& id : directory.screenIdentifiers(m_screen.environment().monitor.screens())) {
        if (id)
            ids.append(*id);
    }
    for (Brannox::BaseWidget* widget : QList(m_screen.widgets())) {
        const auto main = widget->window().mainPosition();
        // Only widgets whose main position names a screen that is no longer connected go on.
        if (!main || !main->screenID || ids.contains(*main->screenID))
            continue;
        // A widget that already has any container is left in place.
        const bool shown = std::any_of(m_screen.containers().begin(), m_screen.containers().end(),
                                       [&](const WidgetWindowController* container) {
                                           return &container->widget() == widget;
                                       });
        if (shown)
            continue;
        const auto grid = widget->window().gridSize();
        // A free spot large enough for the widget's grid size is sought on the target desktop; if
        // none is found, the error is logged and that widget stays put.
        const auto origin = m_screen.findFreeOrigin(int(grid.columns), int(grid.rows), desktop);
        if (!origin) {
            followerLogError(origin.error().text, "moveStrandedWidgets(to:)", __LINE__);
            continue;
        }
        const QString gone = *main->screenID;
        // The window's record moves from the gone screen to the desktop's screen and Space at the
        // free origin, before the window is shown there.
        widget->editWindow([&](Brannox::WidgetWindow& window) {
            window.move(gone, desktop.screenID, desktop.spaceID, *origin);
        });
        if (auto made = m_screen.showWidgetIfNeeded(*widget, desktop.screenID, std::nullopt); !made)
            followerLogError(made.error().text, "moveStrandedWidgets(to:)", __LINE__);
    }
}

void ScreenFollower::handleScreenDisappeared()
{
    // Identifiers of the screens still connected; unidentified screens are left out.
    QStringList ids;
    for (const auto& id : m_screen.environment().monitor.screenDirectory().screenIdentifiers(
             m_screen.environment().monitor.screens())) {
        if (id)
            ids.append(*id);
    }
    // First pass: every mirror (non-main container) on a screen that is no longer listed is
    // removed, from the end.
    for (qsizetype i = m_screen.containers().size() - 1; i >= 0; --i) {
        if (!WidgetsScreen::isMainContainer(*m_screen.containers()[i]) &&
            !ids.contains(m_screen.containers()[i]->screenID()))
            m_screen.gracefullyRemoveContainer(i);
    }
    // When pinned, the main containers on gone screens are removed too, and those widgets have no
    // window until their screen returns.
    if (m_screen.environment().preferences.pinWidgetsToScreen()) {
        for (qsizetype i = m_screen.containers().size() - 1; i >= 0; --i) {
            if (!ids.contains(m_screen.containers()[i]->screenID()))
                m_screen.gracefullyRemoveContainer(i);
        }
    } else {
        moveFromGoneScreens(ids);
        for (WidgetWindowController* container : QList(m_screen.containers()))
            container->saveWidgetPosition();
    }
}

void ScreenFollower::moveFromGoneScreens(const QStringList& ids)
{
    const WidgetWindowEnvironment& env = m_screen.environment();
    const Screens& directory = env.monitor.screenDirectory();
    // Walks backwards because each step removes container i.
    for (qsizetype i = m_screen.containers().size() - 1; i >= 0; --i) {
        // Skips an index that the list no longer reaches.
        if (i >= m_screen.containers().size())
            continue;
        WidgetWindowController* container = m_screen.containers()[i];
        const QString gone = container->screenID();
        if (ids.contains(gone))
            continue;
        Brannox::BaseWidget& widget = container->widget();
        // True when the same widget also has a container on a connected screen; then only this
        // window goes and the widget does not move.
        const bool shownElsewhere =
            std::any_of(m_screen.containers().begin(), m_screen.containers().end(),
                        [&](const WidgetWindowController* other) {
                            return &other->widget() == &widget && ids.contains(other->screenID());
                        });
        // A window left where the gone screen was would stand mostly off the remaining ones:
        // the widget moves, whole, to a free cell of the screen its window is nearest to.
        const auto nearest = container->windowScreen();
        // The target is the identifier of the screen the window is nearest to, when it has one.
        // Otherwise the first connected screen's identifier is used.
        const auto target = nearest ? directory.screenIdentifier(*nearest) : std::nullopt;
        const auto desktops = directory.desktops();
        const auto desktop = std::find_if(desktops.begin(), desktops.end(), [&](const Desktop& d) {
            return d.screenID == target.value_or(ids.value(0));
        });
        // The container is removed in every case. The widget moves only if it is not shown
        // elsewhere, a desktop matched, and its window holds a position for the gone screen.
        m_screen.gracefullyRemoveContainer(i);
        if (shownElsewhere || desktop == desktops.end() || !widget.window().position(gone))
            continue;
        const auto grid = widget.window().gridSize();
        const auto origin = m_screen.findFreeOrigin(int(grid.columns), int(grid.rows), *desktop);
        if (!origin) {
            followerLogError(origin.error().text, "handleScreenDisappeared()", __LINE__);
            continue;
        }
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.move(gone, desktop->screenID, desktop->spaceID, *origin);
        });
        // Shows the moved widget on its new screen; a failure is only logged.
        if (auto made = m_screen.showWidgetIfNeeded(widget, desktop->screenID, std::nullopt); !made)
            followerLogError(made.error().text, "handleScreenDisappeared()", __LINE__);
    }
}

void ScreenFollower::moveContainersFromRemoved(const Desktop& desktop)
{
    // Backwards with a bounds guard, as each match removes container i.
    for (qsizetype i = m_screen.containers().size() - 1; i >= 0; --i) {
        if (i >= m_screen.containers().size())
            continue;
        Brannox::BaseWidget& widget = m_screen.containers()[i]->widget();
        const auto main = widget.window().mainPosition();
        // Only containers whose widget's main position lies on the removed desktop are touched.
        if (!main || !WidgetsScreen::liesOn(main->screenID, main->spaceID, desktop))
            continue;
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            // The main position keeps its screen and origin but loses its Space, so it no longer
            // points at the removed desktop.
            window.setMainPosition({main->screenID, main->origin, std::nullopt});
        });
        // The screen is read before the removal, after which index i no longer refers to this
        // container.
        const QString screenID = m_screen.containers()[i]->screenID();
        m_screen.gracefullyRemoveContainer(i);
        if (auto made = m_screen.showWidgetIfNeeded(widget, screenID, std::nullopt); !made)
            followerLogError(made.error().text, "moveContainersFromRemoved(desktop:)", __LINE__);
    }
}

void ScreenFollower::showWidgetsIfNeeded(const Desktop& desktop)
{
    // Widgets that already have a main container; mirrors do not count.
    QList<const Brannox::BaseWidget*> shown;
    for (const WidgetWindowController* container : std::as_const(m_screen.containers())) {
        if (WidgetsScreen::isMainContainer(*container))
            shown.append(&container->widget());
    }
    for (Brannox::BaseWidget* widget : QList(m_screen.widgets())) {
        const auto main = widget->window().mainPosition();
        // Skips widgets already shown, widgets with no main position, and widgets whose main
        // position lies on another desktop.
        if (shown.contains(widget) || !main ||
            !WidgetsScreen::liesOn(main->screenID, main->spaceID, desktop))
            continue;
        if (auto made = m_screen.showWidgetIfNeeded(*widget, desktop.screenID, std::nullopt); !made)
            followerLogError(made.error().text, "showWidgetsIfNeeded(atDesktop:)", __LINE__);
    }
    // While mirroring is on, each widget also gets a window on this desktop's screen, if it lacks
    // one.
    if (m_screen.environment().preferences.mirrorAllMonitors())
        mirrorAllWidgets(desktop.screenID);
}

void ScreenFollower::showHiddenContainersIfNeeded(const Desktop& desktop)
{
    // While widgets are hidden as a whole, nothing is revealed.
    if (m_screen.environment().preferences.isWidgetsHidden())
        return;
    // The invisible containers are collected before any is shown, so showing a window does not
    // change the list being walked.
    QList<WidgetWindowController*> candidates;
    for (WidgetWindowController* container : std::as_const(m_screen.containers())) {
        if (!container->isVisible())
            candidates.append(container);
    }
    for (WidgetWindowController* container : std::as_const(candidates)) {
        const auto main = container->widget().window().mainPosition();
        // Only containers whose main position lies on this desktop are shown.
        if (!main || !WidgetsScreen::liesOn(main->screenID, main->spaceID, desktop))
            continue;
        container->showWindow();
        followerLogDebug(QStringLiteral("Show ") + container->description(),
                         "showHiddenContainersIfNeeded(atDesktop:)", __LINE__);
    }
}

void ScreenFollower::mirror(Brannox::BaseWidget& widget, const QString& screenID)
{
    // A widget that already has a container on this screen is left alone, so mirroring twice still
    // makes one window.
    for (const WidgetWindowController* container : std::as_const(m_screen.containers())) {
        if (&container->widget() == &widget && container->screenID() == screenID)
            return;
    }
    followerLogDebug(QStringLiteral("Mirror ") + WidgetDescriptions::widget(widget) +
                         QStringLiteral(", at Screen: ") + GeometryText::lastFour(screenID),
                     "mirror(widget:atScreenID:)", __LINE__);
    if (auto made = m_screen.showWidgetIfNeeded(widget, screenID, std::nullopt); !made)
        followerLogError(made.error().text, "mirror(widget:atScreenID:)", __LINE__);
}

void ScreenFollower::mirrorAllWidgetsAtAllScreens()
{
    const auto list = m_screen.environment().monitor.screens();
    // screenIdentifiers returns one entry per input screen, in order, so ids[i] belongs to
    // list[i].
    const auto ids = m_screen.environment().monitor.screenDirectory().screenIdentifiers(list);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A screen without an identifier cannot hold a window; it is logged and skipped.
        if (!ids[i]) {
            followerLogError(QStringLiteral("No id for Screen ") + list[i].localizedName,
                             "mirrorAllWidgetsAtAllScreens()", __LINE__);
            continue;
        }
        mirrorAllWidgets(*ids[i]);
    }
}

void ScreenFollower::mirrorAllWidgets(const QString& screenID)
{
    // Iterates a copy, because mirror may add containers to the WidgetsScreen.
    for (Brannox::BaseWidget* widget : QList(m_screen.widgets()))
        mirror(*widget, screenID);
}

void ScreenFollower::unmirrorAllWidgets()
{
    // Every non-main container is removed, from the end, so only each widget's main window
    // remains.
    for (qsizetype i = m_screen.containers().size() - 1; i >= 0; --i) {
        if (!WidgetsScreen::isMainContainer(*m_screen.containers()[i]))
            m_screen.gracefullyRemoveContainer(i);
    }
}

} // namespace Tirvelle
