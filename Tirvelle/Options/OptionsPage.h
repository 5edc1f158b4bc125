#pragma once

#include <QUrl>

namespace Tirvelle {

/// The options page of one widget class: its QML file, made with the properties `widget`,
/// `useColor` and `useBackground`, and the two flags its default sections get (whether they
/// hold the colour row and the background row).
struct OptionsPage
{
    QUrl view;
    bool useColor = true;
    bool useBackground = false;

    bool operator==(const OptionsPage&) const = default;
};

} // namespace Tirvelle
