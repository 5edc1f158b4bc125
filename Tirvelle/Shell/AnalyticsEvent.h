#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Tirvelle {

/// One usage event: a name and exactly one text parameter. Events stay on this machine (see
/// AnalyticsSink).
class AnalyticsEvent
{
public:
    enum class Kind
    {
        activeWindow,
        launch,
        widgetsUpdated,
        event,
        addWidget,
        removeWidget,
        review,
    };

    static AnalyticsEvent activeWindow(const QString& window);
    /// The widgets are given by their titles.
    static AnalyticsEvent launch(const QStringList& widgetTitles);
    static AnalyticsEvent widgetsUpdated(const QStringList& widgetTitles);
    static AnalyticsEvent event(const QString& text);
    static AnalyticsEvent addWidget(const QString& widgetTitle);
    static AnalyticsEvent removeWidget(const QString& widgetTitle);
    static AnalyticsEvent review(const QString& result);

    Kind kind() const { return m_kind; }
    /// "Active Window", "Launch", "Widgets updated", ...
    QString name() const;
    /// "Window", "Widgets", "Text", "Widget" or "Result".
    QString parameterKey() const;
    QString parameterValue() const { return m_value; }

    /// "Title: count" per distinct title, ordered by the titles' Unicode scalar values and
    /// joined by ";"; empty for no widgets.
    static QString widgetsSummary(const QStringList& widgetTitles);

    bool operator==(const AnalyticsEvent&) const = default;

private:
    AnalyticsEvent(Kind kind, QString value)
        : m_kind(kind)
        , m_value(std::move(value))
    {}

    Kind m_kind;
    QString m_value;
};

} // namespace Tirvelle
