#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tirvelle {

/// One entry of the stored widget list: the widget kind's raw value and its components.
struct StoredWidget
{
    QString type;
    Brannox::Components components;

    bool operator==(const StoredWidget&) const = default;
};

/// The stored widget list's text: one compact JSON array holding, per widget, its components
/// dictionary with "type" added (replacing any "type" the components hold).
class WidgetListText
{
public:
    /// A component value that JSON cannot hold (a date, data, a colour, a non-finite number,
    /// a list holding such a value, ...) is logged and its key left out; every widget is
    /// still written.
    static QString encode(const QList<StoredWidget>& widgets);
    /// The entries in stored order, each with its whole dictionary ("type" included); entries
    /// whose "type" is missing or not a text are skipped. None when the text is not a JSON
    /// array of objects.
    static std::optional<QList<StoredWidget>> decode(const QString& text);
};

} // namespace Tirvelle
