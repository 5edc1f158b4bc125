#include "Tirvelle/Platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Tirvelle {
namespace {

int g_pipe[2] = {-1, -1};

// A closing terminal or a logout sends SIGHUP; SIGQUIT comes from Ctrl+\. Each ends the app
// through the same save as SIGTERM.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only async-signal-safe calls here; a full pipe just drops a repeat.
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] == -1 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        qWarning("No termination signal pipe; SIGTERM ends the process at once");
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals) {
        struct sigaction previous = {};
        ::sigaction(number, nullptr, &previous);
        // Started under nohup: a hangup stays ignored.
        if (number == SIGHUP && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
        m_handled.append(number);
    }
}

TerminationSignals::~TerminationSignals()
{
    for (int number : std::as_const(m_handled))
        ::signal(number, SIG_DFL);
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        Q_EMIT terminationRequested(byte);
}

} // namespace Tirvelle
