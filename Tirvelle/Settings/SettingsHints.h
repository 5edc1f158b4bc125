#pragma once

#include <QString>

namespace Tirvelle {

/// The information texts of the settings rows, kept byte for byte: the emoji sequences hold
/// joiners and zero-width spaces that an editor does not show, so they are written as escapes.
class SettingsHints
{
public:
    static QString openAtLogin();
    static QString mirrorAllMonitors();
    static QString mirrorAllSpaces();
    static QString hideWidgets();
    static QString gridSize();
    static QString snapToGrid();
    static QString hideSystemScrollbars();
    static QString notifications();
    static QString layout();
};

} // namespace Tirvelle
