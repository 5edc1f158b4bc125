#include "tests/Support/SampleWidget.h"

#include "Brannox/Foundation/WidgetRegistry.h"

namespace Tirvelle::Test {

SampleWidget::SampleWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
    , m_label(forPreview ? QStringLiteral("Preview") : QStringLiteral("Sample"))
{}

SampleWidget::SampleWidget(const Brannox::Components& components, QObject* parent)
    : BaseWidget(components, parent)
    , m_label(
          Brannox::componentString(components.value(labelKey)).value_or(QStringLiteral("Sample")))
{}

void SampleWidget::registerKind()
{
    Brannox::WidgetKind kind =
        Brannox::WidgetKind::of<SampleWidget>(QStringLiteral("sample"), view());
    kind.sizes = allSizeTypes();
    Brannox::WidgetRegistry::add(kind);
}

QUrl SampleWidget::view()
{
    return QUrl(QStringLiteral("qrc:/tirvelle-test/SampleWidgetView.qml"));
}

Brannox::Components SampleWidget::components() const
{
    return Brannox::appending(window().components(), {{labelKey, m_label}});
}

void SampleWidget::setLabel(const QString& label)
{
    setPublished(this, m_label, label, &SampleWidget::labelChanged);
}

} // namespace Tirvelle::Test
