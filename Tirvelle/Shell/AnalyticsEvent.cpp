#include "Tirvelle/Shell/AnalyticsEvent.h"

#include <map>
#include <string>

namespace Tirvelle {

AnalyticsEvent AnalyticsEvent::activeWindow(const QString& window)
{
    return {Kind::activeWindow, window};
}

AnalyticsEvent AnalyticsEvent::launch(const QStringList& widgetTitles)
{
    return {Kind::launch, widgetsSummary(widgetTitles)};
}

AnalyticsEvent AnalyticsEvent::widgetsUpdated(const QStringList& widgetTitles)
{
    return {Kind::widgetsUpdated, widgetsSummary(widgetTitles)};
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
    Q_UNREACHABLE();
}

QString AnalyticsEvent::parameterKey() const
{
    switch (m_kind) {
    case Kind::activeWindow:
        return QStringLiteral("Window");
    case Kind::launch:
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

QString AnalyticsEvent::widgetsSummary(const QStringList& widgetTitles)
{
    // Keyed by code points: QString compares UTF-16 units, which puts characters beyond the
    // Basic Multilingual Plane before U+E000..U+FFFF.
    std::map<std::u32string, int> counts;
    for (const QString& title : widgetTitles) {
        const QList<uint> scalars = title.toUcs4();
        ++counts[std::u32string(scalars.begin(), scalars.end())];
    }
    QStringList entries;
    for (const auto& [title, count] : counts) {
        entries.append(QString::fromUcs4(title.data(), qsizetype(title.size())) +
                       QStringLiteral(": ") + QString::number(count));
    }
    return entries.join(u';');
}

} // namespace Tirvelle
