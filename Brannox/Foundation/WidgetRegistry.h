#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace Brannox {

class BaseWidget;

/// One stored widget kind: the text stored under "type", the model class (matched exactly),
/// its two constructors and its content view.
struct WidgetKind
{
    QString type;
    const QMetaObject* metaObject = nullptr;
    /// `Kind(bool forPreview)`: true for a gallery preview, false for a real widget.
    std::function<std::unique_ptr<BaseWidget>(bool forPreview)> makePreview;
    /// `Kind(const Components&)`: never fails; missing or mistyped keys take defaults.
    std::function<std::unique_ptr<BaseWidget>(const Components&)> make;
    /// The QML file of the kind's content view.
    QUrl view;

    template<std::derived_from<BaseWidget> Kind>
    static WidgetKind of(QString type, QUrl view)
    {
        return WidgetKind{
            std::move(type),
            &Kind::staticMetaObject,
            [](bool forPreview) -> std::unique_ptr<BaseWidget> {
                return std::make_unique<Kind>(forPreview);
            },
            [](const Components& components) -> std::unique_ptr<BaseWidget> {
                return std::make_unique<Kind>(components);
            },
            std::move(view),
        };
    }
};

/// The table of stored widget kinds: what storage uses to write a widget with its "type" and
/// to rebuild it, what the gallery uses to make previews, and where `BaseWidget::realCopy()`
/// and `viewUrl()` look. Widgets of a class without a row (the notification card) are never
/// stored. Used on the main thread.
class WidgetRegistry
{
public:
    /// The key the stored widget list adds to each widget's components.
    static constexpr QLatin1StringView typeKey{"type"};

    /// Every kind, the built-in table first, in table order.
    static QList<WidgetKind> kinds();
    static std::optional<WidgetKind> kind(QStringView type);
    /// The row of the widget's exact class (a subclass of a kind is not that kind).
    static std::optional<WidgetKind> kindOf(const BaseWidget& widget);

    /// A new preview (true) or real (false) widget of the kind; null for an unknown type.
    static std::unique_ptr<BaseWidget> makePreview(QStringView type, bool forPreview);
    /// A widget of the kind rebuilt from its components; null for an unknown type.
    static std::unique_ptr<BaseWidget> make(QStringView type, const Components& components);

    /// The widget's components with "type" added; none for a class that is no stored kind.
    static std::optional<Components> storedComponents(const BaseWidget& widget);
    /// Rebuilds a widget from stored components by their "type"; null when it is missing, not
    /// a text, or names no kind.
    static std::unique_ptr<BaseWidget> fromStoredComponents(const Components& components);

    /// Adds a kind outside the built-in table (tools, tests), replacing one of the same type.
    static void add(WidgetKind kind);
    static void remove(QStringView type);
};

} // namespace Brannox
