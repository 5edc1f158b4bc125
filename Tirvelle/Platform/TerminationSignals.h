#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

namespace Tirvelle {

/// Turns SIGTERM, SIGINT, SIGHUP and SIGQUIT into a Qt signal on the main thread, so that the
/// application quits through its event loop and runs its normal shutdown.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    QList<int> m_handled;
};

} // namespace Tirvelle
