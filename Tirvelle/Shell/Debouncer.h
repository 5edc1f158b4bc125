#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace Tirvelle {

/// Delays an action until requests have settled: each request cancels the waiting action and
/// starts a new wait, so a burst of requests runs only the last one, `delay` after it. Lives on
/// the main thread; an action that is already running is never interrupted.
class Debouncer : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    /// The one-shot wait the debouncer runs on; a real timer in the app, a manual one in tests.
    class Timer
    {
    public:
        virtual ~Timer();
        /// Calls `fired` once after `delay`, unless stopped or started again first.
        virtual void start(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
        virtual void stop() = 0;
    };

    /// `timer` empty: a QTimer.
    explicit Debouncer(std::chrono::milliseconds delay, std::unique_ptr<Timer> timer = {},
                       QObject* parent = nullptr);
    ~Debouncer() override;

    std::chrono::milliseconds delay() const { return m_delay; }

    void debounce(Action action);
    /// Drops the waiting action, if any.
    void cancel();
    bool isPending() const { return bool(m_pending); }

private:
    void fire();

    std::chrono::milliseconds m_delay;
    std::unique_ptr<Timer> m_timer;
    Action m_pending;
};

} // namespace Tirvelle
