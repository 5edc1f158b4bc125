#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace Brannox {

/// Where the notes store is read and written for the UI: one thread apart from it, taking the
/// requests one after another in the order they were made, so that an answer never overtakes
/// an earlier one and a save never lands before one made earlier. A note file cannot hold the
/// thread: reads take only regular files, without waiting, under the store's size cap. The
/// application's end waits for the requests still queued.
class NotesReader
{
public:
    NotesReader() = delete;

    /// Runs `work` on the reading thread, then `then` on `receiver`'s thread (the UI thread) once
    /// the work is done, unless `receiver` has gone by then. Call it from the UI thread.
    static void run(QObject* receiver, std::function<void()> work, std::function<void()> then);

    /// Waits until every request made so far is done; their answers stay queued.
    static void waitForDone();
    /// For the application's end, once its event loop has stopped: waits until every request
    /// made so far is done, then hands their answers over, on the calling (UI) thread.
    static void finish();

    /// `work`'s result handed to `done`, on the same terms.
    template<typename Result>
    static void read(QObject* receiver, std::function<Result()> work,
                     std::function<void(Result)> done)
    {
        auto result = std::make_shared<std::optional<Result>>();
        run(
            receiver, [work = std::move(work), result] { result->emplace(work()); },
            [done = std::move(done), result] { done(std::move(**result)); });
    }
};

} // namespace Brannox
