#pragma once

#include "Tirvelle/Shell/PreferenceTab.h"
#include "Tirvelle/SidePanel/MenuUpdateCard.h"
#include "Tirvelle/SidePanel/MenuVisibility.h"
#include "Tirvelle/SidePanel/WidgetsContainer.h"

#include "Brannox/Foundation/BaseWidget.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace Brannox {
class UserDefaults;
}

namespace Tirvelle {

class DesktopServer;
class Preferences;
class UpdateManager;
class WidgetsScreen;

/// What the side panel's content works with: its visibility, the catalogue, the update card,
/// the settings it shows (grid style, hidden widgets, widget colour), and its actions (adding a
/// widget from a cell, the context menu's rows).
class MenuContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the side panel's controller")
    Q_PROPERTY(Tirvelle::MenuVisibility* menuVisibility READ menuVisibility CONSTANT)
    Q_PROPERTY(Tirvelle::WidgetsContainer* widgetsContainer READ widgetsContainer CONSTANT)
    Q_PROPERTY(Tirvelle::MenuUpdateCard* updateCard READ updateCard CONSTANT)
    Q_PROPERTY(double menuWidth READ menuWidth NOTIFY gridStyleChanged)
    Q_PROPERTY(double cellWidth READ cellWidth NOTIFY gridStyleChanged)
    Q_PROPERTY(double gridCellSize READ gridCellSize NOTIFY gridStyleChanged)
    Q_PROPERTY(double gridSpacing READ gridSpacing NOTIFY gridStyleChanged)
    Q_PROPERTY(bool isWidgetsHidden READ isWidgetsHidden NOTIFY isWidgetsHiddenChanged)
    Q_PROPERTY(QColor widgetsColor READ widgetsColor NOTIFY widgetsColorChanged)
    Q_PROPERTY(bool translucent READ isTranslucent CONSTANT)

public:
    static constexpr double sonomaMenuWidth = 426;
    static constexpr double tirvelleMenuWidth = 410;
    static constexpr double cellMargin = 20;

    struct Environment
    {
        Preferences& preferences;
        Brannox::UserDefaults& defaults;
        /// None without a desktop: the panel then shows the gallery but adds nothing.
        DesktopServer* server = nullptr;
        WidgetsScreen* widgetsScreen = nullptr;
        UpdateManager* updateManager = nullptr;
        std::function<void(PreferenceTab)> showPreferences;
        std::function<void()> quit;
        bool sandboxed = false;
        bool translucent = false;
        /// Opens a web page in the user's browser; the desktop's handler when none.
        std::function<void(const QUrl&)> openUrl;
    };

    explicit MenuContext(Environment environment, QObject* parent = nullptr);
    ~MenuContext() override;

    MenuVisibility* menuVisibility() const { return m_visibility.get(); }
    WidgetsContainer* widgetsContainer() const { return m_container.get(); }
    MenuUpdateCard* updateCard() const { return m_updateCard.get(); }

    /// The panel's width under the current grid style; the cells are 40 narrower.
    double menuWidth() const;
    double cellWidth() const { return menuWidth() - 2 * cellMargin; }
    double gridCellSize() const;
    double gridSpacing() const;
    bool isWidgetsHidden() const;
    /// The chosen widget colour, else the accent colour.
    QColor widgetsColor() const;
    bool isTranslucent() const { return m_env.translucent; }

    /// The full window size of the preview's current size under the current grid style.
    Q_INVOKABLE QSizeF fullSize(Brannox::BaseWidget* preview) const;
    /// Adds a real copy of `preview`; `previewRect` is where the preview stands (the window
    /// system's global coordinates): the new window slides out from its left edge.
    Q_INVOKABLE void addWidget(Brannox::BaseWidget* preview, const QRectF& previewRect);
    /// Adds a real copy of `preview` where it was dropped: the pointer keeps its place on the
    /// widget, `grip` being that place as a fraction of the preview's width and height.
    Q_INVOKABLE void dropWidget(Brannox::BaseWidget* preview, const QPointF& grip);
    /// The stored type of the preview's kind ("stopwatch"); empty for a class without a row.
    Q_INVOKABLE QString typeOf(Brannox::BaseWidget* preview) const;
    /// The sizes a preview offers, by raw name, and a size's chip label ("S" ... "XL").
    Q_INVOKABLE QStringList sizeTypes(Brannox::BaseWidget* preview) const;
    Q_INVOKABLE QString sizeLabel(const QString& sizeType) const;
    /// A chip: the preview takes the size; the added widgets follow it.
    Q_INVOKABLE void chooseSize(Brannox::BaseWidget* preview, const QString& sizeType);
    Q_INVOKABLE void toggleWidgetsHidden();
    /// A context menu row: the settings on the page named `tab`.
    Q_INVOKABLE void showPreferences(const QString& tab);
    Q_INVOKABLE void quit();
    /// A link of a cell's description: only a web page (https) opens.
    Q_INVOKABLE void openLink(const QString& link);

Q_SIGNALS:
    void gridStyleChanged();
    void isWidgetsHiddenChanged();
    void widgetsColorChanged();

private:
    Environment m_env;
    std::unique_ptr<MenuVisibility> m_visibility;
    std::unique_ptr<WidgetsContainer> m_container;
    std::unique_ptr<MenuUpdateCard> m_updateCard;
};

} // namespace Tirvelle
