#pragma once

#include "Tirvelle/Options/OptionsPage.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

/// Which options page each widget kind opens. The framework knows nothing of options pages:
/// the application declares one row per kind here, keyed by the kind's stored type (the
/// `WidgetRegistry` row of the widget's exact class).
class CustomOptionsWidget
{
public:
    /// Every kind with a page of its own, by type.
    static const QHash<QString, OptionsPage>& table();
    /// The page of the widget's kind; none for a class without a kind or without a row.
    static std::optional<OptionsPage> optionsPage(const Brannox::BaseWidget& widget);
    /// What the popover shows: the class's page, or the default sections alone with the colour
    /// row and without the background row.
    static OptionsPage pageFor(const Brannox::BaseWidget& widget);
    /// A page of this folder by its file name.
    static QUrl pageUrl(const QString& file);
};

} // namespace Tirvelle
