#pragma once

#include "Brannox/Foundation/BaseWidget.h"

namespace Brannox {

/// The statistics widget: processor, memory and start-volume use in rings and figures and, at
/// the large size, the user's programs. It stores the window keys only; the figures come from
/// the shared `Stats` sampler.
class StatsWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")

public:
    static constexpr QLatin1StringView type{"stats"};

    explicit StatsWidget(bool forPreview, QObject* parent = nullptr);
    explicit StatsWidget(const Components& components, QObject* parent = nullptr);

    /// Small and medium, and large (with the program list) unless the build is sandboxed, as
    /// the context says at the moment of the call.
    QList<WidgetSizeType> supportedSizeTypes() const override;
};

} // namespace Brannox
