#pragma once

#include "Tirvelle/Platform/Error.h"
#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/DashboardContext.h"
#include "Tirvelle/Shell/Desktop.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/WidgetWindowEnvironment.h"

#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

class WidgetWindowController;
class WidgetsStorage;

/// Owns every widget on the desktop and every window that shows one: loads the stored list or
/// makes the first-run set, adds widgets at free grid cells, keeps one window per widget per
/// screen in step with the connected screens and the mirroring settings, saves after every
/// change, and hides, lifts (dashboard), gathers and resets the widgets.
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

    const QList<Brannox::BaseWidget*>& widgets() const { return m_widgets; }
    const QList<WidgetWindowController*>& containers() const { return m_containers; }
    DesktopMonitor& desktopMonitor() { return m_env.monitor; }
    bool isDashboardOpen() const { return m_dashboard != nullptr; }
    QQuickWindow* dashboardWindow() const
    {
        return m_dashboard ? m_dashboard->window.get() : nullptr;
    }
    bool isDefaultWidgetsWasCreated() const { return m_defaultWidgetsCreated.value(); }

    void loadOrMakeDefaultContainers();
    /// Takes ownership of `widget`.
    void add(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts = {});
    std::expected<void, Error> createContainer(Brannox::BaseWidget& widget,
                                               std::optional<QPointF> animationStarts);
    std::expected<void, Error> showWidgetIfNeeded(Brannox::BaseWidget& widget,
                                                  const QString& screenID,
                                                  std::optional<QPointF> animationStarts);
    void gracefullyRemoveContainer(qsizetype index);
    /// A free origin for a footprint, relative to the screen's frame (as windows store it).
    std::expected<QPointF, Error> findFreeOrigin(int columns, int rows, const Desktop& desktop);
    void createDefaultWidgets();
    void requestSave();
    void removeDeletedWidget(Brannox::BaseWidget* widget);
    /// Writes the list now, but only once a list has been loaded: quitting before the start
    /// finished must not overwrite the stored widgets with an empty list.
    void saveWidgetsOnQuit();

    // Screens, Spaces and mirroring.
    void handleScreenAppeared(const Screen& screen);
    void handleScreenDisappeared();
    void moveContainersFromRemoved(const Desktop& desktop);
    void showWidgetsIfNeeded(const Desktop& desktop);
    void showHiddenContainersIfNeeded(const Desktop& desktop);
    void mirror(Brannox::BaseWidget& widget, const QString& screenID);
    void mirrorAllWidgetsAtAllScreens();
    void mirrorAllWidgets(const QString& screenID);
    void unmirrorAllWidgets();

    // Hiding, dashboard, gathering, reset.
    void updateWidgetsVisibility();
    void askToShowHiddenWidgets();
    void showDashboard();
    void hideDashboard();
    void gatherWidgets();
    void resetWidgets();

Q_SIGNALS:
    void widgetsChanged();

private:
    bool addWidget(Brannox::BaseWidget* widget, std::optional<QPointF> animationStarts);
    void subscribe(Brannox::BaseWidget& widget);
    void unsubscribe(Brannox::BaseWidget* widget);
    void dropWidget(Brannox::BaseWidget* widget);
    void closeAllContainers();
    bool isMainContainer(const WidgetWindowController& container) const;
    bool liesOn(const std::optional<QString>& screenID, const std::optional<QString>& spaceID,
                const Desktop& desktop) const;
    QList<Screen> screens() const { return m_env.monitor.screens(); }
    const Screens& directory() const { return m_env.monitor.screenDirectory(); }

    WidgetWindowEnvironment m_env;
    WidgetsStorage& m_storage;
    HiddenWidgetsQuestion m_question;
    QList<Brannox::BaseWidget*> m_widgets;
    QList<WidgetWindowController*> m_containers;
    QHash<Brannox::BaseWidget*, QList<QMetaObject::Connection>> m_subscriptions;
    std::unique_ptr<DashboardContext> m_dashboard;
    Brannox::UserDefault<bool> m_defaultWidgetsCreated;
    bool m_loaded = false;
};

} // namespace Tirvelle
