#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Tirvelle/Shell/WidgetType.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QPointer>

using Brannox::BaseWidget;
using Brannox::Sherlog;
using Brannox::WidgetRegistry;

namespace Tirvelle {
namespace {

/// The one setting of the stored list.
Brannox::UserDefault<std::optional<QString>> widgetsString()
{
    return {QStringLiteral("kUserdefaultsWidgets"), std::nullopt};
}

template<typename Widgets>
QList<StoredWidget> entriesOf(const Widgets& widgets)
{
    QList<StoredWidget> entries;
    for (const auto& widget : widgets) {
        if (!widget)
            continue;
        const auto kind = WidgetRegistry::kindOf(*widget);
        if (!kind)
            continue;
        if (!Brannox::fromRaw<WidgetType>(kind->type)) {
            Sherlog::warning(QStringLiteral("The widget kind \"%1\" is not a stored kind; the "
                                            "widget is not saved")
                                 .arg(kind->type));
            continue;
        }
        entries.append({kind->type, widget->components()});
    }
    return entries;
}

} // namespace

WidgetsStorage::WidgetsStorage(Brannox::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_debouncer(saveDelay, saveMaxWait, clock)
{}

WidgetsStorage::~WidgetsStorage() = default;

std::optional<std::vector<std::unique_ptr<BaseWidget>>> WidgetsStorage::load() const
{
    const auto entries = loadEntries();
    if (!entries)
        return std::nullopt;
    std::vector<std::unique_ptr<BaseWidget>> widgets;
    for (const StoredWidget& entry : *entries) {
        if (!Brannox::fromRaw<WidgetType>(entry.type))
            continue;
        if (auto widget = WidgetRegistry::make(entry.type, entry.components))
            widgets.push_back(std::move(widget));
    }
    if (widgets.empty())
        return std::nullopt;
    return widgets;
}

void WidgetsStorage::save(const QList<BaseWidget*>& widgets)
{
    saveEntries(entriesOf(widgets));
}

void WidgetsStorage::scheduleSave(const QList<BaseWidget*>& widgets)
{
    // The list as requested; each widget's state as it is when the save runs.
    QList<QPointer<BaseWidget>> requested;
    for (BaseWidget* widget : widgets)
        requested.append(widget);
    scheduleSaveEntries([requested] { return entriesOf(requested); });
}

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
