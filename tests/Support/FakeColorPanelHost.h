#pragma once

#include "Tirvelle/Options/ColorPanelHost.h"

namespace Tirvelle::Test {

/// A colour panel in memory: `userSets` and `userCloses` act as the user would in it.
class FakeColorPanelHost : public Tirvelle::ColorPanelHost
{
public:
    bool shown = false;
    QColor shownAt;
    QList<QRect> keptClear;
    int shows = 0;

    bool isShown() const override { return shown; }
    void show(const QColor& initial, const QList<QRect>& keepClear) override
    {
        shown = true;
        shownAt = initial;
        keptClear = keepClear;
        ++shows;
    }
    void hide() override { shown = false; }

    void userSets(const QColor& color) { Q_EMIT colorSet(color); }
    void userCloses()
    {
        shown = false;
        Q_EMIT closed();
    }
};

} // namespace Tirvelle::Test
