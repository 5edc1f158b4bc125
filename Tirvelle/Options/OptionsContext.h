#pragma once

#include "Tirvelle/Shell/ScreenGridStyle.h"

#include "Brannox/Foundation/WidgetSizeType.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

class Preferences;

/// What the options pages ask of the application (QML singleton `OptionsContext`): the edits of
/// a widget's window settings that QML cannot make in place, the texts the rows show, and the
/// two shortcuts out of the popover. Every edit goes straight into the widget model; saving
/// and the window follow its publications.
///
/// The composition root makes one per QML engine and installs it with `install()`; a page
/// loaded by an engine without one ends the process (a wiring fault).
class OptionsContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("Brannox/Foundation/BaseWidget.h")

public:
    using Action = std::function<void()>;

    explicit OptionsContext(const Preferences& preferences, QObject* parent = nullptr);
    ~OptionsContext() override;

    /// Makes `context` (not owned) the singleton of `engine`'s QML.
    static void install(QQmlEngine& engine, OptionsContext* context);
    static OptionsContext* create(QQmlEngine* engine, QJSEngine*);

    /// Where "Add Widgets" and "General Settings" lead: the side panel and the settings window.
    void setToggleMenuWindow(Action action) { m_toggleMenuWindow = std::move(action); }
    void setShowGeneralPreferences(Action action) { m_showGeneralPreferences = std::move(action); }

    /// How far every stored origin moves in y so that the top edge stays when a widget goes
    /// from `from` to `to`: the old height minus the new one (origins grow upwards).
    static double heightShift(Brannox::WidgetSizeType from, Brannox::WidgetSizeType to,
                              ScreenGridStyle style);
    /// Sets the size type, first shifting every position so that the top edge stays; two
    /// edits, as the window controller moves the window on the second.
    static void chooseSize(Brannox::BaseWidget& widget, Brannox::WidgetSizeType size,
                           ScreenGridStyle style);

    /// The sizes the kind offers, as `sizeChoices()`.
    Q_INVOKABLE QVariantList sizeTypes(Brannox::BaseWidget* widget) const;
    Q_INVOKABLE void chooseSize(Brannox::BaseWidget* widget, Brannox::WidgetSizeType size);

    Q_INVOKABLE void togglePinToTop(Brannox::BaseWidget* widget);

    /// "Global", "Custom" or the palette colour's name.
    Q_INVOKABLE QString colorName(Brannox::BaseWidget* widget) const;
    /// The palette's raw names in order.
    Q_INVOKABLE QStringList paletteColors() const;
    Q_INVOKABLE QColor paletteColor(const QString& name) const;
    /// The widget's palette colour's raw name; empty for the global or a custom colour.
    Q_INVOKABLE QString paletteColorOf(Brannox::BaseWidget* widget) const;
    Q_INVOKABLE bool hasCustomColor(Brannox::BaseWidget* widget) const;
    Q_INVOKABLE bool hasGlobalColor(Brannox::BaseWidget* widget) const;
    /// The colour the custom colour well starts from: the widget's own, white without one.
    Q_INVOKABLE QColor customColorSeed(Brannox::BaseWidget* widget) const;
    Q_INVOKABLE void setGlobalColor(Brannox::BaseWidget* widget);
    Q_INVOKABLE void setPaletteColor(Brannox::BaseWidget* widget, const QString& name);
    /// A colour that cannot be stored as one resets the widget to the global colour.
    Q_INVOKABLE void setCustomColor(Brannox::BaseWidget* widget, const QColor& color);
    /// Whether a symbol drawn on `color` should be black rather than white.
    Q_INVOKABLE bool isWhitish(const QColor& color) const;

    /// Both leave the popover first (`leavingForWindow`): the popover holds the pointer, and
    /// the window it leads to must take the user's first click.
    Q_INVOKABLE void toggleMenuWindow();
    Q_INVOKABLE void showGeneralPreferences();

Q_SIGNALS:
    /// A row leads to another window: the open options popover closes.
    void leavingForWindow();

private:
    const Preferences& m_preferences;
    Action m_toggleMenuWindow;
    Action m_showGeneralPreferences;
};

} // namespace Tirvelle
