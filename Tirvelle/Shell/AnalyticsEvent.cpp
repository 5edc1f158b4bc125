/*
 * Builds usage events, each a kind plus exactly one text value, through named factories. The
 * widget-list factories fold the widgets' titles into a counted, sorted summary at the moment of
 * the call, and the widget overloads reduce a widget to its title. name() and parameterKey() map
 * the kind to the fixed labels a sink records next to the value.
 */
#include "Tirvelle/Shell/AnalyticsEvent.h"

#include "Brannox/Foundation/BaseWidget.h"

#include <map>
#include <string>

namespace Tirvelle {

AnalyticsEvent AnalyticsEvent::activeWindow(const QString& window)
{
    return {Kind::activeWindow, window};
}

AnalyticsEvent AnalyticsEvent::event(const QString& text)
{
    return {Kind::event, text};
}

AnalyticsEvent AnalyticsEvent::addWidget(const QString& widgetTitle)
{
    return {Kind::addWidget, widgetTitle};
}

AnalyticsEvent AnalyticsEvent::removeWidget(const QString& widgetTitle)
{
    return {Kind::removeWidget, widgetTitle};
}

AnalyticsEvent AnalyticsEvent::review(const QString& result)
{
    return {Kind::review, result};
}

AnalyticsEvent AnalyticsEvent::launch(const QList<Brannox::BaseWidget*>& widgets)
{
    // The summary is built now from the widgets' current titles; later renames do not change this
    // event.
    return {Kind::launch, widgetsSummary(widgets)};
}

AnalyticsEvent AnalyticsEvent::widgetsUpdated(const QList<Brannox::BaseWidget*>& widgets)
{
    return {Kind::widgetsUpdated, widgetsSummary(widgets)};
}

AnalyticsEvent AnalyticsEvent::addWidget(const Brannox::BaseWidget& widget)
{
    // Delegates to the title overload, so an event built from a widget equals one built from the
    // same title string.
    return addWidget(widget.title());
}

AnalyticsEvent AnalyticsEvent::removeWidget(const Brannox::BaseWidget& widget)
{
    return removeWidget(widget.title());
}

QString AnalyticsEvent::widgetsSummary(const QList<Brannox::BaseWidget*>& widgets)
{
    QStringList titles;
    // Titles keep the list's order and duplicates; titlesSummary does the counting and the
    // sorting.
    for (const Brannox::BaseWidget* widget : widgets)
        titles.append(widget->title());
    return titlesSummary(titles);
}

QString AnalyticsEvent::name() const
{
    switch (m_kind) {
    case Kind::activeWindow:
        return QStringLiteral("Active Window");
    case Kind::launch:
        return QStringLiteral("Launch");
    case Kind::widgetsUpdated:
        return QStringLiteral("Widgets updated");
    case Kind::event:
        return QStringLiteral("Event");
    case Kind::addWidget:
        return QStringLiteral("Add Widget");
    case Kind::removeWidget:
        return QStringLiteral("Remove Widget");
    case Kind::review:
        return QStringLiteral("Review");
    }
    // Every enumerator returns above; reaching this point means a value outside the enum.
    Q_UNREACHABLE();
}

QString AnalyticsEvent::parameterKey() const
{
    switch (m_kind) {
    case Kind::activeWindow:
        return QStringLiteral("Window");
    case Kind::launch:
    // launch and widgetsUpdated share the key "Widgets", and addWidget and removeWidget share
    // "Widget", so only name() tells such events apart.
    case Kind::widgetsUpdated:
        return QStringLiteral("Widgets");
    case Kind::event:
        return QStringLiteral("Text");
    case Kind::addWidget:
    case Kind::removeWidget:
        return QStringLiteral("Widget");
    case Kind::review:
        return QStringLiteral("Result");
    }
    Q_UNREACHABLE();
}

QString AnalyticsEvent::titlesSummary(const QStringList& titles)
{
    // Keyed by code points: QString compares UTF-16 units, which puts characters beyond the
    // Basic Multilingual Plane before U+E000..U+FFFF.
    std::map<std::u32string, int> counts;
    // Equal titles add to one entry: "Clock", "Notes", "Clock" give counts Clock 2 and Notes 1,
    // and the result "Clock: 2;Notes: 1".
    for (const QString& title : titles) {
        const QList<uint> scalars = title.toUcs4();
        ++counts[std::u32string(scalars.begin(), scalars.end())];
    }
    QStringList entries;
    // std::map iterates in ascending key order, so the entries come out sorted by code points; an
    // empty title list leaves the map empty and the joined result empty.
    for (const auto& [title, count] : counts) {
        entries.append(QString::fromUcs4(title.data(), qsizetype(title.size())) +
                       QStringLiteral(": ") + QString::number(count));
    }
    // The separator goes only between entries, with no space, so one title gives "Title: 1" with
    // no ";".
    return entries.join(u';');
}

} // namespace Tirvelle
