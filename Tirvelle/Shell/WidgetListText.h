#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <expected>
#include <optional>
#include <variant>

namespace Tirvelle {

/// One entry of the stored widget list: the widget kind's raw value and its components.
struct StoredWidget
{
    QString type;
    Brannox::Components components;

    bool operator==(const StoredWidget&) const = default;
};

/// One element of the stored list as it is written: a widget of this build, or an entry this
/// build cannot read (an unknown kind, no "type") written back exactly as it was read.
using StoredEntry = std::variant<StoredWidget, QJsonObject>;

/// The stored widget list's text: one compact JSON array holding, per widget, its components
/// dictionary with "type" added (replacing any "type" the components hold).
class WidgetListText
{
public:
    /// A component value that JSON cannot hold (a date, data, a colour, a non-finite number,
    /// a list holding such a value, ...) is logged and its key left out; every widget is
    /// still written.
    static QString encode(const QList<StoredWidget>& widgets);
    static QString encodeEntries(const QList<StoredEntry>& entries);
    /// Every element as stored, in order. The error says why the text is unreadable: not JSON
    /// (cut short, NaN, nested too deep), not an array, an element that is no object, a number
    /// out of range, or an element naming "type" twice. Any of these would lose data if the
    /// list were written back from what could be read of it.
    static std::expected<QList<QJsonObject>, QString> read(const QString& text);
    /// The elements of a list text cut or spoiled by damage, each whole element before the
    /// damage, in order, as `read` would give them. An element is taken only where `,`, `]` or
    /// the end of the text follows it (and no member name follows that `,`): an element the
    /// damage touched, its end included, is never given back in part. An element without a
    /// text "type" is no widget entry and is left out.
    static QList<QJsonObject> salvage(const QString& damaged);
    /// The entries in stored order, each with its whole dictionary ("type" included); entries
    /// whose "type" is missing or not a text are skipped. None when `read` finds the text
    /// unreadable.
    static std::optional<QList<StoredWidget>> decode(const QString& text);
};

} // namespace Tirvelle
