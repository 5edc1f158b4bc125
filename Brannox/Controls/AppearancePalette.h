#pragma once

#include "Brannox/Foundation/Appearance.h"

#include <QObject>
#include <QPalette>

namespace Brannox {

/// Keeps the application palette in step with an `Appearance`: views take their light or dark
/// appearance from their palette (`ViewExtensions::isDark`), so this is what makes them follow
/// the desktop's. The composition root makes one for `Appearance::current()`, before any window.
///
/// Every Qt Quick window also inherits the application palette as it shows. A control (any
/// `QtQuick.Templates` type) otherwise takes the platform theme's light palette until its window
/// hears of an application palette change, which a window made after the last change never does:
/// a start in Dark showed light controls in dark windows.
class AppearancePalette : public QObject
{
    Q_OBJECT

public:
    /// Applies `appearance` now and on every change.
    explicit AppearancePalette(Appearance& appearance, QObject* parent = nullptr);

    /// The application palette for a scheme, with the accent colour as highlight.
    static QPalette paletteFor(ColorScheme scheme, const QColor& accent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    Appearance& m_appearance;
};

} // namespace Brannox
