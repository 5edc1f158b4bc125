/*
 * Builds SampleWidget around its one stored setting: a single static table maps the "label" key to
 * m_label, and both constructors and components() go through that table, so defaults, loading and
 * saving agree on the key and its default.
 */
#include "tests/Support/SampleWidget.h"

#include "Brannox/Foundation/WidgetRegistry.h"

namespace Tirvelle::Test {

const Brannox::StoredProperties<SampleWidget>& SampleWidget::storedProperties()
{
    // Built on first use and shared by every instance; "Sample" is the default that setDefaults
    // gives a new widget.
    static const Brannox::StoredProperties<SampleWidget> properties{
        Brannox::stored(labelKey, &SampleWidget::m_label, QStringLiteral("Sample")),
    };
    return properties;
}

SampleWidget::SampleWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    // Set after setDefaults so that a preview shows "Preview" instead of the table's default.
    if (forPreview)
        m_label = QStringLiteral("Preview");
}

SampleWidget::SampleWidget(const Brannox::Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    // Takes the label from the given components instead of from the table's default.
    storedProperties().read(*this, components);
}

Brannox::WidgetKind SampleWidget::kind()
{
    Brannox::WidgetKind kind =
        Brannox::WidgetKind::of<SampleWidget>(QStringLiteral("sample"), view());
    kind.title = QStringLiteral("Sample");
    kind.subtitle = QStringLiteral("Shows how a widget is framed");
    // Every size, which matches the class's description of the row that registerKind adds.
    kind.sizes = allSizeTypes();
    kind.gallery = {{.place = 40}};
    return kind;
}

void SampleWidget::registerKind()
{
    Brannox::WidgetRegistry::add(kind());
}

QUrl SampleWidget::view()
{
    return QUrl(QStringLiteral("qrc:/tirvelle-test/SampleWidgetView.qml"));
}

Brannox::Components SampleWidget::components() const
{
    // The window's components come first, followed by the stored label's.
    return Brannox::appending(window().components(), storedProperties().components(*this));
}

void SampleWidget::setLabel(const QString& label)
{
    setPublished(this, m_label, label, &SampleWidget::labelChanged);
}

} // namespace Tirvelle::Test
