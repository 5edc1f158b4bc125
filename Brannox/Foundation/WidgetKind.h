#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <concepts>
#include <functional>
#include <memory>

namespace Brannox {

/// One widget of the first-run set: where it comes in the set, its size, and the settings it
/// gets after `Kind(false)` (none for most).
struct FirstRunWidget
{
    int place = 0;
    WidgetSizeType size = WidgetSizeType::medium;
    std::function<void(BaseWidget&)> setUp = {};
};

/// One cell of the side panel's gallery: where it comes, and what its preview gets after
/// `Kind(true)` (a kind may have two cells in two modes).
struct GalleryCell
{
    int place = 0;
    std::function<void(BaseWidget&)> setUp = {};
};

/// Everything the framework and the application know of one widget kind, declared once by its
/// family (`Brannox/<Family>/<Family>Kinds.cpp`): the text stored under "type", the model class
/// (matched exactly), its two constructors, its content view, the sizes it offers, whether it
/// shows pictures itself, and its places in the first-run set and in the gallery.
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
    /// What the size buttons offer, smallest first.
    QList<WidgetSizeType> sizes = BaseWidget::defaultSizeTypes();
    /// The kind shows pictures itself (photos, video): its frame never fetches a background.
    bool drawsOwnBackground = false;
    QList<FirstRunWidget> firstRun;
    QList<GalleryCell> gallery;

    template<std::derived_from<BaseWidget> Kind>
    static WidgetKind of(QString type, QUrl view)
    {
        WidgetKind kind;
        kind.type = std::move(type);
        kind.metaObject = &Kind::staticMetaObject;
        kind.makePreview = [](bool forPreview) -> std::unique_ptr<BaseWidget> {
            return std::make_unique<Kind>(forPreview);
        };
        kind.make = [](const Components& components) -> std::unique_ptr<BaseWidget> {
            return std::make_unique<Kind>(components);
        };
        kind.view = std::move(view);
        return kind;
    }
};

} // namespace Brannox
