#pragma once

#include "Tirvelle/Shell/Debouncer.h"
#include "Tirvelle/Shell/WidgetListText.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Tirvelle {

/// The stored widget list: one JSON text under "kUserdefaultsWidgets" in the standard settings
/// store (see WidgetListText for its form). Writes go through the store and so are atomic.
/// Saves can be delayed through the debouncer: a burst of requests writes once, 5 s after the
/// last, the list that request gave.
class WidgetsStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds saveDelay{5000};

    /// `timer` empty: a real timer.
    explicit WidgetsStorage(std::unique_ptr<Debouncer::Timer> timer = {},
                            QObject* parent = nullptr);
    ~WidgetsStorage() override;

    /// The stored entries with a text "type", in order; none when nothing is stored or the
    /// text is not a JSON array of dictionaries.
    std::optional<QList<StoredWidget>> loadEntries() const;
    /// Writes the list now.
    void saveEntries(const QList<StoredWidget>& entries);
    /// Delays a save: `entries` is asked for the list when the save runs. Replaces any
    /// waiting save.
    void scheduleSaveEntries(std::function<QList<StoredWidget>()> entries);
    /// Drops the waiting save, if any.
    void cancelPendingSave();

    const Debouncer& debouncer() const { return m_debouncer; }

private:
    Debouncer m_debouncer;
};

} // namespace Tirvelle
