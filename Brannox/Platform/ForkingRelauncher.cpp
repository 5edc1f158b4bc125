/*
 * Relaunches a program after a given process ends, from a grandchild that no longer belongs to the
 * caller. relaunchAfterExit() prepares argv and the descriptor limit, opens a pidfd for the old
 * process where possible, and forks twice. The middle process exits at once and the caller reaps
 * it. The grandchild resets signals, closes inherited descriptors except the pidfd moved to slot
 * 3, waits up to waitLimitSeconds, and execs no earlier than one second after it started.
 */
#include "Brannox/Platform/ForkingRelauncher.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Brannox {

namespace {

// Descriptor 3 is the first after stdin, stdout and stderr, so closing everything above it keeps
// only those and the pidfd.
constexpr int pidfdSlot = 3;

timespec now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

long millisecondsSince(const timespec& start)
{
    const timespec t = now();
    // The nanosecond part may be negative: going from 1.9 s to 2.1 s gives 1000 + (-800) = 200 ms.
    return (t.tv_sec - start.tv_sec) * 1000 + (t.tv_nsec - start.tv_nsec) / 1000000;
}

void sleepMilliseconds(long ms)
{
    timespec pause{ms / 1000, (ms % 1000) * 1000000};
    // nanosleep writes the remaining time back into pause, so an interrupted sleep resumes for the
    // rest only.
    while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
    }
}

// Everything below runs between fork and exec of a multi-threaded process: only
// async-signal-safe calls, no allocation.
bool processAlive(pid_t pid)
{
    // EPERM means the process exists but cannot be signalled, so it still counts as alive.
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool waitForExit(pid_t pid, bool havePidfd, const timespec& start)
{
    const long limit = ForkingRelauncher::waitLimitSeconds * 1000L;
    while (millisecondsSince(start) < limit) {
        if (havePidfd) {
            pollfd watch{pidfdSlot, POLLIN, 0};
            // A pidfd becomes readable when its process ends; the timeout is whatever remains of
            // the limit.
            const int ready = poll(&watch, 1, int(limit - millisecondsSince(start)));
            if (ready > 0)
                return true;
            // A lasting poll error switches to polling with kill for the rest of the wait; EINTR
            // simply retries.
            if (ready == -1 && errno != EINTR)
                havePidfd = false;
        } else {
            if (!processAlive(pid))
                return true;
            sleepMilliseconds(50);
        }
    }
    return false;
}

void closeInheritedDescriptors(int keepUpTo, int maxDescriptor)
{
    // close_range closes everything above keepUpTo in one call; where that fails, the loop closes
    // each descriptor up to the limit measured before fork.
    if (syscall(SYS_close_range, unsigned(keepUpTo + 1), ~0U, 0U) == 0)
        return;
    for (int fd = keepUpTo + 1; fd < maxDescriptor; ++fd)
        close(fd);
}

[[noreturn]] void runGrandchild(pid_t pid, int pidfd, char* const* argv, int maxDescriptor)
{
    const timespec start = now();
    // Plain default signal state: exec keeps ignored signals and the blocked mask.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard
    {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &standard, nullptr);

    bool havePidfd = false;
    if (pidfd >= 0)
        havePidfd = dup2(pidfd, pidfdSlot) == pidfdSlot;
    closeInheritedDescriptors(havePidfd ? pidfdSlot : 2, maxDescriptor);
    if (!havePidfd)
        close(pidfdSlot);

    // Exit status 1 when the old process outlives the limit; then nothing is started.
    if (!waitForExit(pid, havePidfd, start))
        _exit(1);
    if (havePidfd)
        close(pidfdSlot);
    const long waited = millisecondsSince(start);
    // At least one second separates start and exec: an exit seen after 300 ms adds a 700 ms sleep.
    if (waited < 1000)
        sleepMilliseconds(1000 - waited);
    execv(argv[0], argv);
    // Reached only when execv returned, that is, failed.
    _exit(127);
}

} // namespace

std::expected<void, QString> ForkingRelauncher::relaunchAfterExit(qint64 pid,
                                                                  const QString& program,
                                                                  const QStringList& arguments)
{
    const QFileInfo file(program);
    if (!file.isAbsolute() || !file.isExecutable())
        return std::unexpected(QStringLiteral("Not an executable program: %1").arg(program));

    // Prepared before forking: the child may not allocate.
    std::vector<std::string> strings;
    // The program is encoded as a file name, the arguments in the local 8-bit encoding.
    strings.push_back(QFile::encodeName(program).toStdString());
    for (const QString& argument : arguments)
        strings.push_back(argument.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const long openMax = sysconf(_SC_OPEN_MAX);
    // An unknown or very large limit is capped at 65536, so the fallback close loop stays bounded.
    const int maxDescriptor = openMax > 0 && openMax < 65536 ? int(openMax) : 65536;

    // Opened before forking, so the grandchild inherits it; -1 where the kernel has no pidfds or
    // the process is already gone.
    const int pidfd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    const pid_t child = fork();
    if (child == -1) {
        const int error = errno;
        if (pidfd >= 0)
            close(pidfd);
        return std::unexpected(QStringLiteral("Could not start the relaunch: %1")
                                   .arg(QString::fromLocal8Bit(strerror(error))));
    }
    if (child == 0) {
        // The middle process leaves at once, so the waiting one belongs to no one and outlives us.
        setsid();
        if (fork() == 0)
            runGrandchild(pid_t(pid), pidfd, argv.data(), maxDescriptor);
        _exit(0);
    }
    // The caller's copy is closed, leaving the grandchild's copy as the only one.
    if (pidfd >= 0)
        close(pidfd);
    int status = 0;
    // Reaps the middle process so no zombie remains; success only means the waiting process was
    // started.
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    return {};
}

} // namespace Brannox
