/*
 * Runs an external fetch program and turns its output into a status and body. read starts the
 * process with the address and byte limit as arguments, collects output and errors under caps, and
 * reports exactly one result through finish when the process ends, fails to start, overruns or
 * times out.
 */
#include "Tirvelle/Shell/UpdateFeedReader.h"

#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace Tirvelle {

namespace {

// "STATUS LENGTH\n" before the body.
constexpr qsizetype kMaximumHeaderBytes = 32;
constexpr qsizetype kMaximumErrorBytes = 1024;

std::expected<UpdateFeedReader::Reply, QString> parseOutput(const QByteArray& output)
{
    const qsizetype end = output.indexOf('\n');
    // The newline must come within the first 32 bytes; output with no newline fails.
    if (end < 0 || end > kMaximumHeaderBytes)
        return std::unexpected(QStringLiteral("the fetch program wrote no header"));
    const QList<QByteArray> fields = output.first(end).split(' ');
    bool statusIsNumber = false;
    bool lengthIsNumber = false;
    UpdateFeedReader::Reply reply;
    if (fields.size() == 2) {
        reply.status = fields[0].toInt(&statusIsNumber);
        reply.body = output.sliced(end + 1);
        // The declared length must equal the bytes received, so cut output fails: "200 5\nhello"
        // passes, "200 6\nhello" does not.
        if (fields[1].toLongLong(&lengthIsNumber) != reply.body.size())
            lengthIsNumber = false;
    }
    if (!statusIsNumber || !lengthIsNumber)
        return std::unexpected(QStringLiteral("the fetch program's output is cut or garbled"));
    return reply;
}

} // namespace

FetchProgramFeedReader::FetchProgramFeedReader(QString program, std::chrono::milliseconds timeout)
    : m_program(std::move(program))
    , m_timeout(timeout)
{}

void FetchProgramFeedReader::read(const QUrl& url, qint64 maxBytes, QObject* context,
                                  std::function<void(Result)> done)
{
    if (!QDir::isAbsolutePath(m_program)) {
        // Fails at once, so done runs before read returns.
        done(std::unexpected(QStringLiteral("the fetch program's path is not absolute")));
        return;
    }
    // Owned by the context: the process ends with it and nothing is called after.
    auto* process = new QProcess(context);
    // A child of the process, so the timer goes when the process is deleted.
    auto* deadline = new QTimer(process);
    struct State
    {
        QByteArray output;
        QByteArray errors;
        QString failure;
        std::function<void(Result)> done;
    };
    // Shared by every handler, so the output, errors, first failure reason and pending callback
    // outlive this call.
    auto state = std::make_shared<State>(State{{}, {}, {}, std::move(done)});
    const qint64 maximumOutput = kMaximumHeaderBytes + maxBytes;
    auto finish = [process, state](Result result) {
        // done is cleared on first use, so any later signal reports nothing.
        if (!state->done)
            return;
        process->disconnect();
        process->deleteLater();
        std::exchange(state->done, nullptr)(std::move(result));
    };
    auto stop = [process, state](const QString& reason) {
        // Only the first reason is kept; the kill then leads to finished, which reports it.
        if (state->failure.isEmpty())
            state->failure = reason;
        process->kill();
    };
    // Output beyond the frame and the cap is never kept.
    auto take = [process, state, maximumOutput, stop] {
        // Reads at most one byte past the limit (header allowance plus maxBytes), enough to detect
        // an overrun without keeping more.
        state->output += process->read(maximumOutput + 1 - state->output.size());
        if (state->output.size() > maximumOutput)
            stop(QStringLiteral("the feed is larger than its limit"));
    };
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, take);
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, state] {
        const QByteArray more = process->readAllStandardError();
        // Standard error keeps its first 1024 bytes; qBound holds the slice within the new chunk
        // and at zero once full.
        state->errors += more.first(
            qBound(qsizetype(0), kMaximumErrorBytes - state->errors.size(), more.size()));
    });
    QObject::connect(process, &QProcess::finished, process,
                     [state, finish, take](int exitCode, QProcess::ExitStatus exitStatus) {
                         // Drains output still buffered at exit before deciding.
                         take();
                         if (!state->failure.isEmpty())
                             finish(std::unexpected(state->failure));
                         else if (exitStatus != QProcess::NormalExit || exitCode != 0)
                             finish(
                                 std::unexpected(QString::fromLocal8Bit(state->errors).trimmed()));
                         else
                             finish(parseOutput(state->output));
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finish](QProcess::ProcessError error) {
                         // A process that never starts emits no finished, so this is its only
                         // report; errors of a started process are left to the finished handler.
                         if (error == QProcess::FailedToStart)
                             finish(std::unexpected(process->errorString()));
                     });
    // The program's own limit is 60 s without traffic; this one bounds a slow trickle too.
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, process,
                     [stop] { stop(QStringLiteral("the feed took too long")); });
    QObject::connect(context, &QObject::destroyed, process, [process] {
        // Waiting below would report the end to a context half destroyed.
        process->disconnect();
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    });
    process->setProgram(m_program);
    process->setArguments({url.toString(QUrl::FullyEncoded), QString::number(maxBytes)});
    // Standard input is empty, so the program never waits on it.
    process->setStandardInputFile(QProcess::nullDevice());
    deadline->start(m_timeout);
    // The deadline starts just before the process, so it covers startup as well as the read.
    process->start(QIODevice::ReadOnly);
}

} // namespace Tirvelle
