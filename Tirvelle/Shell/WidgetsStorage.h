#pragma once

#include "Tirvelle/Shell/Debouncer.h"
#include "Tirvelle/Shell/WidgetListText.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

/// The stored widget list: one JSON text under "kUserdefaultsWidgets" in the standard settings
/// store (see WidgetListText for its form). Writes go through the store and so are atomic.
/// Saves can be delayed through the debouncer: a burst of requests writes once, the list the
/// last request gave, 5 s after that request and at most 5 s after the burst's first.
///
/// Widgets are written and rebuilt through `Brannox::WidgetRegistry`: a widget is stored when
/// its exact class has a row whose type is a `WidgetType`, and an entry comes back when its
/// "type" names a `WidgetType` (exactly) that the registry can make.
class WidgetsStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds saveDelay{5000};
    /// A stream of requests (a widget that changes all the time) must not hold every save back.
    static constexpr std::chrono::milliseconds saveMaxWait{5000};

    explicit WidgetsStorage(Brannox::Clock& clock = Brannox::Clock::shared(),
                            QObject* parent = nullptr);
    ~WidgetsStorage() override;

    /// The stored widgets, new models in stored order; none when nothing is stored, the text
    /// is unreadable, or no entry names a kind this build has.
    std::optional<std::vector<std::unique_ptr<Brannox::BaseWidget>>> load() const;
    /// Writes the widgets now, in order; widgets of classes that are no stored kind (the review
    /// prompt's card, a subclass of a kind) are left out.
    void save(const QList<Brannox::BaseWidget*>& widgets);
    /// Saves this list of widgets once requests have settled, each widget as it is then.
    /// Widgets destroyed before the save runs are left out.
    void scheduleSave(const QList<Brannox::BaseWidget*>& widgets);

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
