#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace Brannox {

/// Loads the cover a player names by address. The address comes from whichever program owns the
/// player's bus name, so only local files and http(s) are read, never more than `maximumBytes`;
/// a download counts only with a success status; the bytes are only ever decoded as a picture.
class ArtworkLoader
{
public:
    static constexpr qint64 maximumBytes = 8 * 1024 * 1024;
    /// Decoding a cover allocates at most this much.
    static constexpr int allocationLimitMiB = 128;

    static bool isAllowed(const QUrl& url);

    /// Calls `done` on `context`'s thread with the bytes, or none when the address is refused or
    /// the load fails. A download waits for the network first.
    static void load(const QUrl& url, QObject* context,
                     std::function<void(std::optional<QByteArray>)> done);

    /// The picture in `bytes`, null when they are none; safe on any thread.
    static QImage decode(const QByteArray& bytes);
};

} // namespace Brannox
