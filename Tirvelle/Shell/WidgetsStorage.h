#pragma once

#include "Tirvelle/Shell/Debouncer.h"
#include "Tirvelle/Shell/WidgetListText.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace Brannox {
class BaseWidget;
class UserDefaults;
} // namespace Brannox

namespace Tirvelle {

/// The stored widget list: one JSON text under "kUserdefaultsWidgets" in the standard settings
/// store (see WidgetListText for its form). Writes go through the store and so are atomic.
/// Saves can be delayed through the debouncer: a burst of requests writes once, the list the
/// last request gave, 5 s after that request and at most 5 s after the burst's first.
///
/// Widgets are written and rebuilt through `Brannox::WidgetRegistry`: a widget is stored when
/// its exact class has a row whose type is a `WidgetType`, and an entry comes back when its
/// "type" names a `WidgetType` (exactly) that the registry can make.
///
/// Nothing stored is lost to a build that cannot read it: an entry of a kind this build does
/// not make is written back as it was read, in its place; a list text that does not read is
/// copied under `unreadableKey`, logged, and never overwritten by an empty list.
class WidgetsStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds saveDelay{5000};
    static constexpr QLatin1StringView listKey{"kUserdefaultsWidgets"};
    /// Where the last list text that could not be read is kept.
    static constexpr QLatin1StringView unreadableKey{"kUserdefaultsWidgetsUnreadable"};

    /// What the store holds under the list key.
    struct StoredList
    {
        enum class Status
        {
            nothing,
            unreadable,
            read,
        };
        Status status = Status::nothing;
        /// Every element as stored (status read).
        QList<QJsonObject> entries;
    };

    /// One element of the list being saved: a widget (left out when it is gone or is no stored
    /// kind) or an entry kept as it was read.
    using Slot = std::variant<QPointer<Brannox::BaseWidget>, QJsonObject>;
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

    /// Reads the list. An unreadable text is kept aside and logged, and from then on this
    /// storage writes no empty list over it; its whole entries before the damage come back
    /// when any of them is a widget this build makes. When damage to the settings file cost
    /// the list, every whole entry before the damage comes back, and the user is told how
    /// many widgets that is and where the damaged file is kept. A damaged settings file that
    /// cost other settings is told too, naming them, from then on as more of them are asked for.
    StoredList readList();
    /// Whether an entry's "type" names a kind this build stores and makes.
    static bool isKnownEntry(const QJsonObject& entry);
    /// The widget of a known entry; null for any other.
    static std::unique_ptr<Brannox::BaseWidget> makeWidget(const QJsonObject& entry);
    /// Writes the slots now, in order.
    void saveSlots(const QList<Slot>& slots);
    /// Saves once requests have settled; each widget as it is then.
    void scheduleSaveSlots(const QList<Slot>& slots);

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
    void write(const QList<StoredEntry>& entries);
    StoredList salvagedList();
    void watchLostSettings();
    void tellLostSettings();

    Debouncer m_debouncer;
    bool m_guardsUnreadable = false;
    QPointer<Brannox::UserDefaults> m_damagedStore;
    QStringList m_toldLost;
};

} // namespace Tirvelle
