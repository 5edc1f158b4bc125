#pragma once

#include "Brannox/Foundation/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Tirvelle {

/// Drops a tap that comes less than `interval` after the last accepted one, on the steady
/// clock: a wall clock set back would otherwise refuse every tap for as long as it was set back.
class TapDebounce : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr Brannox::Clock::Duration interval = std::chrono::milliseconds(500);

    explicit TapDebounce(QObject* parent = nullptr);

    /// True, and remembered, when the tap counts; false when it comes too soon.
    Q_INVOKABLE bool accept();
    /// The accepted tap's work is done: the interval counts from now. A tap that waited while
    /// the work held the event loop (the first web widget starts the web engine) comes too soon.
    Q_INVOKABLE void handled();

private:
    std::optional<Brannox::Clock::SteadyTime> m_lastTapTime;
};

} // namespace Tirvelle
