#pragma once

#include "Brannox/Foundation/Appearance.h"

#include <QObject>
#include <QPalette>

namespace Brannox {

/// Keeps the application palette in step with an `Appearance`: views take their light or dark
/// appearance from their palette (`ViewExtensions::isDark`), so this is what makes them follow
/// the desktop's. The composition root makes one for `Appearance::current()`.
class AppearancePalette : public QObject
{
    Q_OBJECT

public:
    /// Applies `appearance` now and on every change.
    explicit AppearancePalette(Appearance& appearance, QObject* parent = nullptr);

    /// The application palette for a scheme, with the accent colour as highlight.
    static QPalette paletteFor(ColorScheme scheme, const QColor& accent);

private:
    void apply();

    Appearance& m_appearance;
};

} // namespace Brannox
