#pragma once

#include <QUrl>

namespace Tirvelle {

/// The options page of one widget class: its QML file, made with the properties `widget`,
/// `useColor` and `useBackground`, and the two flags its default sections get (whether they
/// hold the colour row and the background row).
struct OptionsPage
{
    /// Empty while the kind's page is not built yet: the popover then opens empty.
    QUrl view;
    bool useColor = true;
    bool useBackground = false;

    bool operator==(const OptionsPage&) const = default;
};

} // namespace Tirvelle
