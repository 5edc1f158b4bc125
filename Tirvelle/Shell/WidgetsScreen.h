#pragma once

#include "Brannox/Foundation/Error.h"
#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/Desktop.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/WidgetWindowEnvironment.h"

#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

using Brannox::Error;

class Dashboard;
class ScreenFollower;
class WidgetList;
class WidgetWindowController;
class WidgetsStorage;

/// The widgets on the desktop and their windows: loads the stored list or makes the first-run
/// set, adds widgets at free grid cells, keeps one window per widget per screen (its
/// containers), and hides, gathers and resets the widgets. The list itself is `WidgetList`;
/// following the screens and mirroring is `ScreenFollower`; the dashboard is `Dashboard`.
class WidgetsScreen : public QObject
{
    Q_OBJECT

public:
    /// The launch question about hidden widgets: whether to show them, and whether to remember.
    struct HiddenWidgetsAnswer
    {
        bool show = false;
        bool dontAskAgain = false;
    };
    using HiddenWidgetsQuestion = std::function<HiddenWidgetsAnswer()>;

    /// The first-run set in order, each widget made for real use and sized, from the kinds'
    /// rows (`Brannox::WidgetRegistry::makeFirstRunSet()`).
    static std::vector<std::unique_ptr<Brannox::BaseWidget>> defaultSet();

    /// `storage` and everything in `env` outlive the widgets screen. `question` runs modally
    /// when widgets are hidden at launch and no answer is remembered.
    WidgetsScreen(WidgetWindowEnvironment env, WidgetsStorage& storage,
                  HiddenWidgetsQuestion question, QObject* parent = nullptr);
    ~WidgetsScreen() override;

    WidgetList& widgetList() { return *m_list; }
    const QList<Brannox::BaseWidget*>& widgets() const;
    const QList<WidgetWindowController*>& containers() const { return m_containers; }
    DesktopMonitor& desktopMonitor() { return m_env.monitor; }
    ScreenFollower& screenFollower() { return *m_follower; }
    Dashboard& dashboard() { return *m_dashboard; }
    const WidgetWindowEnvironment& environment() const { return m_env; }
    bool isDefaultWidgetsWasCreated() const { return m_defaultWidgetsCreated.value(); }
    /// No widgets were ever made or loaded: the flag is unset, and not because damage to the
    /// settings file took it.
    bool isFirstLaunch() const;

    /// Starts loading; `loaded` follows once every stored widget has its window.
    void loadOrMakeDefaultContainers();
    bool isLoaded() const { return m_loaded; }
    /// Adds `widget` at the first free cell of the screen under the mouse, else at the first
    /// free cell of another screen; with no free cell anywhere it is not added (it never covers
    /// other widgets) and the user is told. Takes ownership.
    void add(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts = {});
    /// Adds `widget` where it was dropped: its frame's origin (desktop coordinates) on the screen
    /// under the mouse, on the nearest grid cell when snapping is on; where that place is taken,
    /// at the nearest free cell of any screen; with none it is not added, as `add` says. Takes
    /// ownership.
    void addDropped(Brannox::BaseWidget* widget, const QPointF& origin);
    std::expected<void, Error> createContainer(Brannox::BaseWidget& widget,
                                               std::optional<QPointF> animationStarts);
    std::expected<void, Error> showWidgetIfNeeded(Brannox::BaseWidget& widget,
                                                  const QString& screenID,
                                                  std::optional<QPointF> animationStarts);
    void gracefullyRemoveContainer(qsizetype index);
    /// A free origin for a footprint, relative to the screen's frame (as windows store it); the
    /// top-left cell when the screen is full.
    std::expected<QPointF, Error> findFreeOrigin(int columns, int rows, const Desktop& desktop);
    void createDefaultWidgets();
    void requestSave();
    void removeDeletedWidget(Brannox::BaseWidget* widget);
    /// Writes the list now: the widgets, and what loading has not reached yet as it was
    /// stored. Nothing before loading started.
    void saveWidgetsOnQuit();

    // Hiding, gathering, reset.
    void updateWidgetsVisibility();
    void askToShowHiddenWidgets();
    void gatherWidgets();
    void resetWidgets();

    /// A container is a main container when it stands on its widget's main screen.
    static bool isMainContainer(const WidgetWindowController& container);
    /// Whether a position lies on a desktop: same screen, and a Space equal to the desktop's.
    static bool liesOn(const std::optional<QString>& screenID,
                       const std::optional<QString>& spaceID, const Desktop& desktop);

Q_SIGNALS:
    void widgetsChanged();
    /// Loading finished: every stored widget has been made and placed.
    void loaded();

private:
    /// Where a new widget goes: a desktop and an origin relative to its screen's frame.
    struct Placement
    {
        Desktop desktop;
        QPointF origin;
    };
    /// The user's adds look on every screen and never cover a widget; the first-run set and
    /// gathering stay on the screen under the mouse, on its top-left cell when it is full.
    enum class Room
    {
        anyScreenOrNone,
        thisScreen,
    };

    bool addWidget(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts,
                   std::optional<QPointF> droppedAt, Room room);
    /// `addWidget`, deleting a widget that was not added.
    void addOrDiscard(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts,
                      std::optional<QPointF> droppedAt, Room room);
    /// The rectangles the widgets take on `desktop`, relative to its screen's frame.
    QList<QRectF> occupiedRects(const Desktop& desktop) const;
    /// A free place for `widget`: for a drop, the dropped place when it is free; else, on
    /// `preferred` first, the first free cell in band order, then on the other screens (for a
    /// drop, the free cell of any screen nearest to where it was dropped). None when every
    /// screen is full.
    std::optional<Placement> findFreePlacement(const Brannox::BaseWidget& widget,
                                               const Desktop& preferred, const Screen& screen,
                                               std::optional<QPointF> droppedAt) const;
    void tellNoRoom(const Brannox::BaseWidget& widget) const;
    std::expected<QPointF, Error> droppedOrigin(const QPointF& origin, int rows,
                                                const Screen& screen) const;
    void finishLoading();
    void closeAllContainers();
    QList<Screen> screens() const { return m_env.monitor.screens(); }
    const Screens& directory() const { return m_env.monitor.screenDirectory(); }

    WidgetWindowEnvironment m_env;
    HiddenWidgetsQuestion m_question;
    std::unique_ptr<WidgetList> m_list;
    QList<WidgetWindowController*> m_containers;
    std::unique_ptr<ScreenFollower> m_follower;
    std::unique_ptr<Dashboard> m_dashboard;
    Brannox::UserDefault<bool> m_defaultWidgetsCreated;
    bool m_loaded = false;
};

} // namespace Tirvelle
