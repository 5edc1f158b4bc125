#pragma once

#include "Tirvelle/Shell/WidgetType.h"

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <memory>
#include <optional>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

/// What the stored widget list needs of the widget kinds: the stored kind of a model, and a
/// model of a kind rebuilt from its dictionary. The framework's kind registry answers it in the
/// app (kinds not built yet are simply absent); tests use a fake.
class WidgetKinds
{
public:
    virtual ~WidgetKinds();

    /// The kind of the widget's exact class; none for classes that are not stored (the review
    /// prompt's card, a subclass of a kind).
    virtual std::optional<WidgetType> kindOf(const Brannox::BaseWidget& widget) const = 0;
    /// A new model of the kind made from the whole stored dictionary; null when this build has
    /// no such kind.
    virtual std::unique_ptr<Brannox::BaseWidget>
    make(WidgetType kind, const Brannox::Components& components) const = 0;
};

} // namespace Tirvelle
