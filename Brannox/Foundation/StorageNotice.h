#pragma once

#include "Brannox/Foundation/NotificationRequest.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <mutex>
#include <optional>

namespace Brannox {

/// Tells the user what happened to what they stored: a save that failed, once for each cause
/// until a save of the same thing works again, and what a damaged file gave back. Shown
/// through the application's notification centre (`WidgetsContext`); the callers log what
/// failed. May be called from any thread.
///
/// It also keeps what still waits to be written after a failed save (`stillUnsaved`), so the
/// end of the process can tell what it could not write (`unsavedNotice`) while that can still
/// be shown.
class StorageNotice
{
public:
    static StorageNotice& shared();

    /// `what` (a phrase that starts a sentence: "Your widgets and settings") could not be
    /// saved because of `why`; `then` (a sentence) says what happens to it now. Once notices
    /// are held, `what` waits as unsaved instead.
    void saveFailed(const QString& what, const QString& why, const QString& then);
    /// A save of `what` (or of what was kept under that key by `stillUnsaved`) worked: its next
    /// failure is news again, and it no longer waits.
    void saved(const QString& what);
    /// Shows a notice now, under `identifier` (a later one with it replaces it). Once notices
    /// are held, it is kept for the end instead, as what could not be saved.
    void tell(const QString& identifier, const QString& title, const QString& body);

    /// Until `saved(key)`, `what` waits to be written: its last save failed because of `why`.
    /// Shows nothing by itself.
    void stillUnsaved(const QString& key, const QString& what, const QString& why);
    struct Unsaved
    {
        QString what;
        QString why;
    };
    /// What still waits to be written, in the order it first failed, then what was told while
    /// notices were held (`what` its title, `why` its text).
    QList<Unsaved> unsaved() const;
    /// The notice for what still waits, for the end of the process; none when nothing does.
    std::optional<NotificationRequest> unsavedNotice() const;
    /// The process is ending: from now on a failure is only kept, not shown as it happens,
    /// and the end tells everything still unsaved, and every notice kept, at once.
    void holdNotices();

private:
    /// With the lock held.
    void keepUnsaved(const QString& key, const Unsaved& unsaved);

    mutable std::mutex m_mutex;
    QHash<QString, QSet<QString>> m_told;
    QList<std::pair<QString, Unsaved>> m_unsaved;
    /// Told while held, by identifier.
    QList<std::pair<QString, Unsaved>> m_heldNotices;
    bool m_held = false;
};

} // namespace Brannox
