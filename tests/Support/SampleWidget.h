#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

namespace Tirvelle::Test {

/// A widget kind without a view for placement tests. Registered under a stored type so the
/// widgets screen stores, restores and makes it like a real kind.
class SampleWidget : public Brannox::BaseWidget
{
    Q_OBJECT

public:
    explicit SampleWidget(bool forPreview)
        : BaseWidget(forPreview)
    {}
    explicit SampleWidget(const Brannox::Components& components)
        : BaseWidget(components)
    {}

    QString title() const override { return QStringLiteral("Sample"); }
    QString subtitle() const override { return {}; }

    static void registerAs(const QString& type)
    {
        Brannox::WidgetRegistry::add(Brannox::WidgetKind::of<SampleWidget>(type, QUrl()));
    }
};

} // namespace Tirvelle::Test
