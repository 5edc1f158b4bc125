#pragma once

#include "Tirvelle/Platform/CompanionProgram.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <expected>
#include <functional>

class QObject;
class QUrl;

namespace Tirvelle {

/// How the update check reads its feed: the HTTP status and body of one GET, or why there is
/// none.
class UpdateFeedReader
{
public:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };
    using Result = std::expected<Reply, QString>;

    virtual ~UpdateFeedReader() = default;

    /// Starts reading `url`; a body over `maxBytes` is a failure. `done` runs once on context's
    /// thread, and not at all once `context` is gone (which ends the read).
    virtual void read(const QUrl& url, qint64 maxBytes, QObject* context,
                      std::function<void(Result)> done) = 0;
};

/// Reads through the `tirvelle-fetch` program, so that TLS and the proxy lookup load in that
/// short-lived process instead of the application's.
class FetchProgramFeedReader : public UpdateFeedReader
{
public:
    /// `program` is an absolute path: nothing is looked up in PATH.
    explicit FetchProgramFeedReader(
        QString program = companionProgramPath(QStringLiteral("tirvelle-fetch")),
        std::chrono::milliseconds timeout = std::chrono::minutes(2));

    void read(const QUrl& url, qint64 maxBytes, QObject* context,
              std::function<void(Result)> done) override;

private:
    QString m_program;
    std::chrono::milliseconds m_timeout;
};

} // namespace Tirvelle
