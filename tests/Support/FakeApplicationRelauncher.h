#pragma once

#include "Brannox/Foundation/ApplicationRelauncher.h"

#include <optional>

namespace Tirvelle::Test {

/// Records the relaunch it was asked for, and fails with `failure` when one is set.
class FakeApplicationRelauncher : public Brannox::ApplicationRelauncher
{
public:
    struct Request
    {
        qint64 pid = 0;
        QString program;
        QStringList arguments;
    };

    std::expected<void, QString> relaunchAfterExit(qint64 pid, const QString& program,
                                                   const QStringList& arguments) override
    {
        requests.append({pid, program, arguments});
        if (failure)
            return std::unexpected(*failure);
        return {};
    }

    QList<Request> requests;
    std::optional<QString> failure;
};

} // namespace Tirvelle::Test
