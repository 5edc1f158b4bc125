#pragma once

#include "Brannox/Foundation/KeyboardFocus.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace Tirvelle::Test {

/// Records where the keyboard was handed and the user time it came with; hands nothing.
class FakeKeyboardFocus final : public Brannox::KeyboardFocus
{
public:
    struct HandOver
    {
        QPointer<QWindow> window;
        quint64 userTime;
    };

    void handTo(QWindow* window, quint64 userTime) const override
    {
        handOvers.append({window, userTime});
    }

    mutable QList<HandOver> handOvers;
};

} // namespace Tirvelle::Test
