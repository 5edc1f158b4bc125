#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Brannox {
class BaseWidget;
}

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
    static AnalyticsEvent event(const QString& text);
    static AnalyticsEvent addWidget(const QString& widgetTitle);
    static AnalyticsEvent removeWidget(const QString& widgetTitle);
    static AnalyticsEvent review(const QString& result);

    /// The widgets' summary and titles are taken now.
    static AnalyticsEvent launch(const QList<Brannox::BaseWidget*>& widgets);
    static AnalyticsEvent widgetsUpdated(const QList<Brannox::BaseWidget*>& widgets);
    static AnalyticsEvent addWidget(const Brannox::BaseWidget& widget);
    static AnalyticsEvent removeWidget(const Brannox::BaseWidget& widget);

    Kind kind() const { return m_kind; }
    /// "Active Window", "Launch", "Widgets updated", ...
    QString name() const;
    /// "Window", "Widgets", "Text", "Widget" or "Result".
    QString parameterKey() const;
    QString parameterValue() const { return m_value; }

    /// "Title: count" per distinct title, ordered by the titles' Unicode scalar values and
    /// joined by ";"; empty for no widgets.
    static QString widgetsSummary(const QList<Brannox::BaseWidget*>& widgets);
    static QString titlesSummary(const QStringList& titles);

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
