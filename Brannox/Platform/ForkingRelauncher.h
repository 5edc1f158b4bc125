#pragma once

#include "Brannox/Foundation/ApplicationRelauncher.h"

namespace Brannox {

/// Linux relauncher: a detached grandchild process waits for the old process to end (a pidfd,
/// polling where the kernel has none), then executes the program. It keeps no descriptor of the
/// old process open, so the old session-bus connection and locks are really gone by then.
class ForkingRelauncher : public ApplicationRelauncher
{
public:
    /// Gives up when the old process has not ended after this long.
    static constexpr int waitLimitSeconds = 60;

    std::expected<void, QString> relaunchAfterExit(qint64 pid, const QString& program,
                                                   const QStringList& arguments) override;
};

} // namespace Brannox
