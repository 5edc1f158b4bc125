#pragma once

#include "Brannox/Foundation/Ticker.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Brannox {

/// Plays a weather animation player (a `LottieAnimation` with `autoPlay` off) one frame per
/// tick of the `Ticker`'s cadence at the animation's frame rate, in place of the player's own
/// frame timer: every icon that plays steps in the same turn of the event loop, so twenty
/// playing icons wake the process, and draw their windows, as one. It starts at the first
/// frame when it first runs; a pause keeps the frame. Played once, it holds the last frame
/// and says `ended`; looping, the first frame follows the last.
class WeatherIconPlayback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool loops READ loops WRITE setLoops NOTIFY loopsChanged)
    // Set while the player is ready and shown.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)

public:
    explicit WeatherIconPlayback(QObject* parent = nullptr);
    ~WeatherIconPlayback() override;

    QObject* player() const { return m_player; }
    void setPlayer(QObject* player);
    bool loops() const { return m_loops; }
    void setLoops(bool loops);
    bool running() const { return m_running; }
    void setRunning(bool running);
    int frame() const { return m_frame; }

Q_SIGNALS:
    void playerChanged();
    void loopsChanged();
    void runningChanged();
    void frameChanged();
    void ended();

private:
    void follow();
    void tick();
    void show();
    int playerFrame(const char* name) const;

    QPointer<QObject> m_player;
    bool m_loops = false;
    bool m_running = false;
    bool m_started = false;
    bool m_ended = false;
    int m_frame = 0;
    std::unique_ptr<Ticker::Subscription> m_ticks;
};

} // namespace Brannox
