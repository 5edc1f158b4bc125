#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/Ticker.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <vector>

namespace Brannox {

/// When a weather view's icons play. Each view has its own, on one rhythm shared by every view
/// (the `Ticker`'s 30 s cadence): every 30 s while it runs (and when it starts) every slot
/// turns still, then slot i plays from i x 0.5 s on, once, so the icons
/// start one after another. Only the `slotsInUse` first slots are timed (a view's size shows
/// no more), and a view runs it only while its window is shown. With `animateIcons` off
/// replays stop and every slot keeps its state; a view that starts with them off shows still
/// icons.
class WeatherIconReplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool animateIcons MEMBER m_animateIcons NOTIFY animateIconsChanged)
    // One flag per slot: 0 the current condition, 1-6 the hours, 7-10 the days.
    Q_PROPERTY(QList<bool> playAnimations READ playAnimations NOTIFY playAnimationsChanged)
    // The slots the view shows (1 to slotCount), so no timer runs for a slot that is not there.
    Q_PROPERTY(int slotsInUse READ slotsInUse WRITE setSlotsInUse NOTIFY slotsInUseChanged)

public:
    static constexpr int slotCount = 20;
    static constexpr std::chrono::milliseconds slotDelay{500};
    static constexpr std::chrono::seconds period{30};

    explicit WeatherIconReplay(QObject* parent = nullptr);
    ~WeatherIconReplay() override;

    bool running() const { return m_replays != nullptr; }
    /// Replays at once and then every `period`; false stops the replays (started slots stay).
    void setRunning(bool running);
    QList<bool> playAnimations() const { return m_playAnimations; }
    int slotsInUse() const { return m_slotsInUse; }
    void setSlotsInUse(int slots);
    Q_INVOKABLE void replay();

Q_SIGNALS:
    void runningChanged();
    void animateIconsChanged();
    void playAnimationsChanged();
    void slotsInUseChanged();

private:
    void scheduleSlots();

    bool m_animateIcons = true;
    int m_slotsInUse = slotCount;
    QList<bool> m_playAnimations;
    std::unique_ptr<Ticker::Subscription> m_replays;
    std::vector<std::unique_ptr<ClockTimer>> m_steps;
};

} // namespace Brannox
