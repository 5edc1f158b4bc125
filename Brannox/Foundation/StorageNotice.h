#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>

namespace Brannox {

/// Tells the user what happened to what they stored: a save that failed, once for each cause
/// until a save of the same thing works again, and what a damaged file gave back. Shown
/// through the application's notification centre (`WidgetsContext`); the callers log what
/// failed. May be called from any thread.
class StorageNotice
{
public:
    static StorageNotice& shared();

    /// `what` (a phrase that starts a sentence: "Your widgets and settings") could not be
    /// saved because of `why`; the caller tries again later.
    void saveFailed(const QString& what, const QString& why);
    /// A save of `what` worked: its next failure is news again.
    void saved(const QString& what);
    /// Shows a notice now, under `identifier` (a later one with it replaces it).
    void tell(const QString& identifier, const QString& title, const QString& body);

private:
    std::mutex m_mutex;
    QHash<QString, QSet<QString>> m_told;
};

} // namespace Brannox
