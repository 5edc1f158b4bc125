#pragma once

#include "Brannox/Foundation/BaseWidget.h"

namespace Brannox {

/// The calculator widget. It stores the window keys only: what is keyed in lives in its view
/// and starts afresh with every view.
class CalculatorWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")

public:
    static constexpr QLatin1StringView type{"calculator"};

    explicit CalculatorWidget(bool forPreview, QObject* parent = nullptr);
    explicit CalculatorWidget(const Components& components, QObject* parent = nullptr);

    bool hasSonomaSupport() const override { return true; }
};

} // namespace Brannox
