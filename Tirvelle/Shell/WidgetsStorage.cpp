#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/UserDefault.h"

namespace Tirvelle {
namespace {

/// The one setting of the stored list.
Brannox::UserDefault<std::optional<QString>> widgetsString()
{
    return {QStringLiteral("kUserdefaultsWidgets"), std::nullopt};
}

} // namespace

WidgetsStorage::WidgetsStorage(std::unique_ptr<Debouncer::Timer> timer, QObject* parent)
    : QObject(parent)
    , m_debouncer(saveDelay, std::move(timer))
{}

WidgetsStorage::~WidgetsStorage() = default;

std::optional<QList<StoredWidget>> WidgetsStorage::loadEntries() const
{
    const auto text = widgetsString().value();
    if (!text)
        return std::nullopt;
    return WidgetListText::decode(*text);
}

void WidgetsStorage::saveEntries(const QList<StoredWidget>& entries)
{
    widgetsString().setValue(WidgetListText::encode(entries));
}

void WidgetsStorage::scheduleSaveEntries(std::function<QList<StoredWidget>()> entries)
{
    // The debouncer belongs to the storage, so a waiting save never outlives it.
    m_debouncer.debounce([this, entries = std::move(entries)] { saveEntries(entries()); });
}

void WidgetsStorage::cancelPendingSave()
{
    m_debouncer.cancel();
}

} // namespace Tirvelle
