#pragma once

#include "Brannox/Media/DesktopShare.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace Tirvelle::Test {

/// Records what is handed to the desktop instead of doing it.
class FakeDesktopShare final : public Brannox::DesktopShare
{
public:
    struct Call
    {
        QString action;
        QString path;
        QImage picture;
    };
    QList<Call> calls;

    void copy(const QString& path, const QImage& picture) override
    {
        calls.append({"copy", path, picture});
    }
    void open(const QString& path) override { calls.append({"open", path, {}}); }
    void showInFolder(const QString& path, std::function<void()>) override
    {
        calls.append({"showInFolder", path, {}});
    }
    void email(const QString& path) override { calls.append({"email", path, {}}); }

    /// The paths handed over with `action`, in order.
    QStringList paths(const QString& action) const
    {
        QStringList result;
        for (const Call& call : calls)
            if (call.action == action)
                result.append(call.path);
        return result;
    }
};

} // namespace Tirvelle::Test
