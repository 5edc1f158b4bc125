/*
 * Stores the desktop's widget list as one JSON text setting and rebuilds widgets from it through
 * the widget registry. Saves either go straight to `write` or wait in the debouncer, which later
 * replays a list of slots or calls an entry producer. A slot holds either a live widget, dropped
 * if it was destroyed meanwhile, or a JSON entry kept exactly as it was read. `readList` has to
 * run first for the guard to exist: text that does not read is copied aside, and
 * `m_guardsUnreadable` blocks empty writes until a non-empty write clears it. `readList` also
 * hooks the settings store's lost-key signal once, so damaged settings are reported through queued
 * notices.
 */
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Tirvelle/Shell/WidgetType.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StorageNotice.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

using Brannox::BaseWidget;
using Brannox::Sherlog;
using Brannox::WidgetRegistry;

namespace Tirvelle {
namespace {

// Source tag passed with every error and warning this file logs.
const QString kFile = QStringLiteral("Tirvelle/WidgetsStorage");

/// The one setting of the stored list.
Brannox::UserDefault<std::optional<QString>> widgetsString()
{
    // An absent key reads as nullopt, so "nothing stored" stays distinct from any stored text.
    return {QString(WidgetsStorage::listKey), std::nullopt};
}

// Yields an entry only when the registry knows the widget's kind and that kind's type converts to
// a `WidgetType`; otherwise the widget is left out of the written list.
std::optional<StoredWidget> entryOf(const BaseWidget& widget)
{
    const auto kind = WidgetRegistry::kindOf(widget);
    // A widget the registry has no kind for is dropped without a warning.
    if (!kind)
        return std::nullopt;
    if (!Brannox::fromRaw<WidgetType>(kind->type)) {
        Sherlog::warning(QStringLiteral("The widget kind \"%1\" is not a stored kind; the "
                                        "widget is not saved")
                             .arg(kind->type));
        return std::nullopt;
    }
    return StoredWidget{kind->type, widget.components()};
}

QList<StoredEntry> entriesOf(const QList<WidgetsStorage::Slot>& slots)
{
    QList<StoredEntry> entries;
    for (const WidgetsStorage::Slot& slot : slots) {
        // A kept entry goes back unchanged and in its place, so entries this build cannot make
        // survive a save.
        if (const auto* kept = std::get_if<QJsonObject>(&slot)) {
            entries.append(*kept);
        } else if (const auto& widget = std::get<QPointer<BaseWidget>>(slot)) {
            if (auto entry = entryOf(*widget))
                entries.append(std::move(*entry));
        }
    }
    return entries;
}

// Wrapping each raw pointer in a QPointer lets a delayed save notice widgets deleted after it was
// requested.
QList<WidgetsStorage::Slot> slotsOf(const QList<BaseWidget*>& widgets)
{
    QList<WidgetsStorage::Slot> slots;
    for (BaseWidget* widget : widgets)
        slots.append(QPointer<BaseWidget>(widget));
    return slots;
}

// One notification for what became of the list at start: a later one replaces it.
void tellOfTheList(const char* title, const QString& body)
{
    // Both list notices share this id, so a later one replaces the earlier. The title arrives
    // untranslated through QT_TRANSLATE_NOOP and is translated only here.
    Brannox::StorageNotice::shared().tell(QStringLiteral("tirvelle.widgetsSalvaged"),
                                          QCoreApplication::translate("WidgetsStorage", title),
                                          body);
}

QString widgetCount(qsizetype widgets)
{
    // Exactly one gives the singular; 3 gives "3 widgets".
    return widgets == 1 ? QCoreApplication::translate("WidgetsStorage", "1 widget")
                        : QCoreApplication::translate("WidgetsStorage", "%1 widgets").arg(widgets);
}

// The sentence that ends a notice of a damaged settings file; empty when no copy was kept.
QString whereTheDamagedFileIs(const Brannox::UserDefaults& store)
{
    const QString copy = store.damagedCopy();
    if (copy.isEmpty())
        return {};
    // The leading space lets callers append this straight after a finished sentence.
    return u' ' + QCoreApplication::translate("WidgetsStorage", "The damaged file is kept at %1.")
                      .arg(copy);
}

} // namespace

WidgetsStorage::WidgetsStorage(Brannox::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_debouncer(saveDelay, saveMaxWait, clock)
{}

WidgetsStorage::~WidgetsStorage() = default;

// Unlike `readList`, this neither salvages, sets the guard nor tells the user. Entries that build
// no widget are skipped silently, so a list holding only unknown kinds reads as nothing.
std::optional<std::vector<std::unique_ptr<BaseWidget>>> WidgetsStorage::load() const
{
    const auto text = widgetsString().value();
    if (!text)
        return std::nullopt;
    const auto entries = WidgetListText::read(*text);
    if (!entries)
        return std::nullopt;
    std::vector<std::unique_ptr<BaseWidget>> widgets;
    for (const QJsonObject& entry : *entries) {
        if (auto widget = makeWidget(entry))
            widgets.push_back(std::move(widget));
    }
    if (widgets.empty())
        return std::nullopt;
    return widgets;
}

WidgetsStorage::StoredList WidgetsStorage::readList()
{
    // Hooked before the list is examined, so lost settings are reported even when the list reads
    // fine.
    watchLostSettings();
    const auto text = widgetsString().value();
    // An absent key may mean the damaged settings file lost it, so `salvagedList` decides between
    // nothing and a recovered list.
    if (!text)
        return salvagedList();
    auto entries = WidgetListText::read(*text);
    if (entries)
        return {StoredList::Status::read, std::move(*entries)};
    // The unreadable text is copied aside, replacing any earlier copy, and the guard is set before
    // anything else, so a later empty save cannot erase it.
    Brannox::UserDefault<std::optional<QString>> aside(QString(unreadableKey), std::nullopt);
    aside.setValue(*text);
    m_guardsUnreadable = true;
    Sherlog::error(QStringLiteral("The stored widget list cannot be read (%1); it is kept under "
                                  "\"%2\"")
                       .arg(entries.error(), unreadableKey),
                   kFile, QStringLiteral("readList()"), __LINE__);
    // A byte spoiled inside the list leaves the whole entries before it: they come back, and
    // the text as it was stays aside, so the entries after the damage are kept too.
    QList<QJsonObject> salvaged = WidgetListText::salvage(*text);
    // Only buildable entries are counted. With 3 salvaged entries, one of an unknown kind, the
    // notice says 2 widgets, yet all 3 entries are returned.
    const qsizetype widgets = std::count_if(salvaged.cbegin(), salvaged.cend(), isKnownEntry);
    // When salvage yields no buildable entry, its unknown-kind entries are not returned either.
    if (widgets > 0) {
        tellOfTheList(QT_TRANSLATE_NOOP("WidgetsStorage", "Widgets read back"),
                      QCoreApplication::translate(
                          "WidgetsStorage", "The widget list was damaged: %1 came back. The whole "
                                            "list is kept unchanged in %2.")
                          .arg(widgetCount(widgets), Brannox::UserDefaults::standard().filePath()));
        return {StoredList::Status::read, std::move(salvaged)};
    }
    // An empty desktop says nothing by itself.
    tellOfTheList(
        QT_TRANSLATE_NOOP("WidgetsStorage", "Widgets not read"),
        QCoreApplication::translate("WidgetsStorage",
                                    "The widget list could not be read: no widget came back. It "
                                    "is kept unchanged in %1.")
            .arg(Brannox::UserDefaults::standard().filePath()));
    // The guard stays set, so the empty desktop this leads to is not written over the copy.
    return {StoredList::Status::unreadable, {}};
}

WidgetsStorage::StoredList WidgetsStorage::salvagedList()
{
    Brannox::UserDefaults& store = Brannox::UserDefaults::standard();
    // Damage that took the whole list is told as well: the widgets are in the file's copy.
    if (!store.wasDamaged())
        return {};
    const auto damaged = store.damagedText(QString(listKey));
    // The damaged copy may not hold the list at all; the user is still told, with 0 widgets.
    QList<QJsonObject> entries = damaged ? WidgetListText::salvage(*damaged) : QList<QJsonObject>();
    const qsizetype widgets = std::count_if(entries.cbegin(), entries.cend(), isKnownEntry);
    // Logged only when the damaged copy had list text to salvage.
    if (damaged) {
        Sherlog::error(QStringLiteral("The settings file was damaged inside the widget list; %1 "
                                      "of its entries read back")
                           .arg(entries.size()),
                       kFile, QStringLiteral("readList()"), __LINE__);
    }
    QString body = QCoreApplication::translate("WidgetsStorage",
                                               "The settings file was damaged: %1 came back.")
                       .arg(widgetCount(widgets));
    body += whereTheDamagedFileIs(store);
    tellOfTheList(QT_TRANSLATE_NOOP("WidgetsStorage", "Widgets read back"), body);
    // Nothing salvaged reads as status nothing, and the guard is not set here.
    if (entries.isEmpty())
        return {};
    return {StoredList::Status::read, std::move(entries)};
}

void WidgetsStorage::watchLostSettings()
{
    Brannox::UserDefaults& store = Brannox::UserDefaults::standard();
    // Also a whole file: a value its setting cannot read is lost the same way.
    if (m_damagedStore)
        return;
    m_damagedStore = &store;
    // Settings are asked for as the start goes on: one notice, named anew as it learns more.
    connect(&store, &Brannox::UserDefaults::lostKeysChanged, this,
            &WidgetsStorage::tellLostSettings, Qt::QueuedConnection);
    // This first queued call covers keys lost before the connection existed.
    QMetaObject::invokeMethod(this, &WidgetsStorage::tellLostSettings, Qt::QueuedConnection);
}

void WidgetsStorage::tellLostSettings()
{
    if (!m_damagedStore)
        return;
    QStringList lost = m_damagedStore->lostKeys();
    // The list has its own notice.
    lost.removeAll(QString(listKey));
    // Lost ["a"], then ["a","b"] tells twice, the second replacing the first under the same id. An
    // identical list is not told again.
    if (lost.isEmpty() || lost == m_toldLost)
        return;
    m_toldLost = lost;
    Sherlog::error(QStringLiteral("The damaged settings file cost: %1").arg(lost.join(u", ")),
                   kFile, QStringLiteral("tellLostSettings()"), __LINE__);
    QString body = QCoreApplication::translate("WidgetsStorage",
                                               "Settings that could not be read are back to their "
                                               "defaults: %1.")
                       .arg(lost.join(QStringLiteral(", ")));
    body += whereTheDamagedFileIs(*m_damagedStore);
    Brannox::StorageNotice::shared().tell(
        QStringLiteral("tirvelle.settingsLost"),
        QCoreApplication::translate("WidgetsStorage", "Settings not read"), body);
}

// A "type" that is not a string, for example the number 5, fails at once. Otherwise it must
// convert exactly to a `WidgetType` and be makeable by the registry.
bool WidgetsStorage::isKnownEntry(const QJsonObject& entry)
{
    const QJsonValue type = entry.value(WidgetRegistry::typeKey);
    return type.isString() && Brannox::fromRaw<WidgetType>(type.toString()) &&
           WidgetRegistry::kind(type.toString());
}

std::unique_ptr<BaseWidget> WidgetsStorage::makeWidget(const QJsonObject& entry)
{
    if (!isKnownEntry(entry))
        return nullptr;
    // The registry gets the type together with the components read from the whole entry.
    return WidgetRegistry::make(entry.value(WidgetRegistry::typeKey).toString(),
                                Brannox::componentsFromJson(entry));
}

void WidgetsStorage::save(const QList<BaseWidget*>& widgets)
{
    saveSlots(slotsOf(widgets));
}

void WidgetsStorage::scheduleSave(const QList<BaseWidget*>& widgets)
{
    scheduleSaveSlots(slotsOf(widgets));
}

void WidgetsStorage::saveSlots(const QList<Slot>& slots)
{
    write(entriesOf(slots));
}

void WidgetsStorage::scheduleSaveSlots(const QList<Slot>& slots)
{
    // The list as requested; each widget's state as it is when the save runs. The debouncer
    // belongs to the storage, so a waiting save never outlives it.
    m_debouncer.debounce([this, slots] { saveSlots(slots); });
}

void WidgetsStorage::write(const QList<StoredEntry>& entries)
{
    // Empty lists are refused only while the guard is set. Any non-empty write clears it, after
    // which empty lists are written normally.
    if (entries.isEmpty() && m_guardsUnreadable) {
        Sherlog::warning(QStringLiteral("An empty widget list is not written over the stored "
                                        "list that could not be read"),
                         kFile, QStringLiteral("write(entries:)"), __LINE__);
        return;
    }
    m_guardsUnreadable = false;
    widgetsString().setValue(WidgetListText::encodeEntries(entries));
}

std::optional<QList<StoredWidget>> WidgetsStorage::loadEntries() const
{
    const auto text = widgetsString().value();
    if (!text)
        return std::nullopt;
    // Decodes the text into `StoredWidget` values rather than raw objects.
    return WidgetListText::decode(*text);
}

void WidgetsStorage::saveEntries(const QList<StoredWidget>& entries)
{
    // Converts to `StoredEntry` values and passes through the same empty-list guard.
    write({entries.begin(), entries.end()});
}

void WidgetsStorage::scheduleSaveEntries(std::function<QList<StoredWidget>()> entries)
{
    // The debouncer belongs to the storage, so a waiting save never outlives it.
    m_debouncer.debounce([this, entries = std::move(entries)] { saveEntries(entries()); });
}

void WidgetsStorage::cancelPendingSave()
{
    // A cancelled save writes nothing. Any earlier writes stay.
    m_debouncer.cancel();
}

} // namespace Tirvelle
