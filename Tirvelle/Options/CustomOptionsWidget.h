#pragma once

#include "Tirvelle/Options/OptionsPage.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace Brannox {
class BaseWidget;
struct WidgetKind;
} // namespace Brannox

namespace Tirvelle {

/// Which options page a widget opens. No table: the page of a kind is found by its model
/// class's name, `<ModelClassName>OptionsView.qml` (or `<ModelClassName>OptionView.qml`) in this
/// folder when the module has one,
/// else the default sections alone (`SimpleWidgetOptionsView.qml`); its colour and background
/// rows are on unless the kind's `WidgetRegistry` row says otherwise.
class CustomOptionsWidget
{
public:
    /// The page of a kind's row.
    static OptionsPage pageOf(const Brannox::WidgetKind& kind);
    /// The page of the widget's kind; none for a class without a row.
    static std::optional<OptionsPage> optionsPage(const Brannox::BaseWidget& widget);
    /// What the popover shows: the kind's page, or the default sections alone with the colour
    /// row and without the background row.
    static OptionsPage pageFor(const Brannox::BaseWidget& widget);
    /// A page of this folder by its file name.
    static QUrl pageUrl(const QString& file);
    /// The page named after a model class ("Brannox::ClockWidget": ClockWidgetOptionsView.qml),
    /// if the module has it.
    static std::optional<QUrl> conventionalPage(const char* className);
};

} // namespace Tirvelle
