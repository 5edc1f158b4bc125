#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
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
/// `Kind(true)` (a kind may have two cells in two modes). A cell that needs a program a
/// sandboxed build may not start is left out of such a build.
struct GalleryCell
{
    int place = 0;
    std::function<void(BaseWidget&)> setUp = {};
    bool onlyOutsideSandbox = false;
};

/// What a gallery cell shows as the kind's preview: its live view (the default), or one of the
/// application's pictures or movies per size, by name (a size without one shows nothing).
struct GalleryPreview
{
    enum class Source
    {
        view,
        images,
        movies,
    };
    Source source = Source::view;
    QHash<WidgetSizeType, QString> assets = {};
};

/// What the application's options popover shows below the kind's own rows. The page itself is
/// found by the model's class name (see `CustomOptionsWidget`).
struct OptionsRows
{
    bool color = true;
    bool background = true;
};

/// Everything the framework and the application know of one widget kind, declared once by its
/// family (`Brannox/<Family>/<Family>Kinds.cpp`): the text stored under "type", the model class
/// (matched exactly), its two constructors, its stored keys, its titles, its content view, the
/// sizes it offers, whether it shows pictures itself, its places in the first-run set and in the
/// gallery, its gallery preview, its options rows and a sample for tools and benchmarks. Nothing
/// else lists kinds.
struct WidgetKind
{
    QString type;
    const QMetaObject* metaObject = nullptr;
    /// The keys of the kind's own stored properties (its `StoredProperties` table), beside the
    /// window's.
    QStringList storedKeys;
    /// The kind's name (gallery, window title, analytics) and its gallery description: what
    /// `BaseWidget::title()` and `subtitle()` give unless the class says otherwise.
    QString title;
    QString subtitle;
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
    GalleryPreview preview;
    OptionsRows options;
    /// Stored entries that show the kind at work without asking the network or the user, over a
    /// real widget's (`Kind(false)`): what `widget-host kinds` gives the desktop benchmarks.
    Components sample = {};
    /// Entries in which a widget read from no entries at all differs from a new real widget
    /// (`Kind(false)`): a stored entry that lacks a key may read otherwise than a new widget
    /// starts (a missing size is the window's default, not the kind's).
    Components decodedDefaults = {};

    /// The row of `Kind` with its constructors and, where it has a `storedProperties()` table,
    /// its stored keys.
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
        if constexpr (requires { Kind::storedProperties().keys(); })
            kind.storedKeys = Kind::storedProperties().keys();
        return kind;
    }
};

} // namespace Brannox
