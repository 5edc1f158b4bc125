#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetKind.h"

namespace Tirvelle::Test {

/// A widget kind for tests and widget-host: one setting of its own ("label"), and a view that
/// shows its title, its size and its colour. `registerKind()` adds its row to the registry
/// under the type "sample", with every size, outside the built-in table: what a new kind
/// declares, and nothing more.
class SampleWidget : public Brannox::BaseWidget
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    static constexpr auto labelKey = QLatin1StringView("label");

    explicit SampleWidget(bool forPreview, QObject* parent = nullptr);
    explicit SampleWidget(const Brannox::Components& components, QObject* parent = nullptr);
    static const Brannox::StoredProperties<SampleWidget>& storedProperties();

    static Brannox::WidgetKind kind();
    static void registerKind();
    static QUrl view();

    // Also without a row: tests use the class unregistered.
    QString title() const override { return QStringLiteral("Sample"); }
    QString subtitle() const override { return QStringLiteral("Shows how a widget is framed"); }
    Brannox::Components components() const override;

    QString label() const { return m_label; }
    void setLabel(const QString& label);

Q_SIGNALS:
    void labelChanged();

private:
    QString m_label;
};

} // namespace Tirvelle::Test
