/*
 * Serves the options pages' QML singleton. One instance per engine is stored as a dynamic property
 * on the QML engine; it answers questions about a widget's window settings and applies edits
 * through `BaseWidget::editWindow`. A size change goes through `heightShift()`, which measures the
 * grid footprint of both sizes in the user's screen-grid style so that positions move before the
 * size is set. The colour calls map between the window's optional colour, palette raw names and
 * custom QColors. Two replaceable actions lead out to other windows, and each first emits
 * `leavingForWindow()`.
 */
#include "Tirvelle/Options/OptionsContext.h"

#include "Tirvelle/Shell/GridMetrics.h"
#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/MissingBackend.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetColor.h"

#include <QQmlEngine>

namespace Tirvelle {

namespace {

// Name of the dynamic property on the QML engine under which `install()` stores the context and
// `create()` finds it.
const char* const kInstalled = "_tirvelleOptionsContext";
// Source name passed to the log calls.
const QString kFile = QStringLiteral("OptionsContext");

GridMetrics metricsOf(ScreenGridStyle style)
{
    // Only the sonoma style has its own metrics; every other style uses the tirvelle grid.
    return style == ScreenGridStyle::sonoma ? GridMetrics::sonoma() : GridMetrics::tirvelle();
}

double heightOf(Brannox::WidgetSizeType size, ScreenGridStyle style)
{
    const Brannox::GridSize grid = Brannox::gridSize(size);
    // The footprint height for the size's grid columns and rows, in the metrics' units.
    return metricsOf(style).footprintSize(int(grid.columns), int(grid.rows)).height();
}

} // namespace

OptionsContext::OptionsContext(const Preferences& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    // The side panel and the settings window are not there yet: say what was asked.
    m_toggleMenuWindow = [] {
        Brannox::Sherlog::info(QStringLiteral("Add Widgets: no side panel to toggle"), kFile,
                               QStringLiteral("toggleMenuWindow()"), __LINE__);
    };
    m_showGeneralPreferences = [] {
        Brannox::Sherlog::info(QStringLiteral("General Settings: no settings window to show"),
                               kFile, QStringLiteral("showGeneralPreferences()"), __LINE__);
    };
}

OptionsContext::~OptionsContext() = default;

void OptionsContext::install(QQmlEngine& engine, OptionsContext* context)
{
    // Stored as a plain QObject pointer in a QVariant. The engine does not own it, so the context
    // has to outlive the engine's use of the singleton.
    engine.setProperty(kInstalled, QVariant::fromValue(static_cast<QObject*>(context)));
}

OptionsContext* OptionsContext::create(QQmlEngine* engine, QJSEngine*)
{
    // A null engine, or a property that holds no OptionsContext, leaves `context` null, which goes
    // to `missingBackend()`.
    auto* context =
        engine ? qobject_cast<OptionsContext*>(engine->property(kInstalled).value<QObject*>())
               : nullptr;
    if (!context)
        Brannox::missingBackend("OptionsContext", "OptionsContext::install(engine, context)");
    // CppOwnership stops the QML engine from deleting the installed context, since the engine
    // would otherwise take ownership of an object returned by a singleton factory.
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

double OptionsContext::heightShift(Brannox::WidgetSizeType from, Brannox::WidgetSizeType to,
                                   ScreenGridStyle style)
{
    // For example, if the old size is 300 tall and the new one 140, the shift is 160. Shrinking
    // gives a positive shift and growing gives a negative one.
    return heightOf(from, style) - heightOf(to, style);
}

void OptionsContext::chooseSize(Brannox::BaseWidget& widget, Brannox::WidgetSizeType size,
                                ScreenGridStyle style)
{
    // The shift is measured from the size the window has now, so it has to be read before
    // `setSizeType` runs.
    const double shift = heightShift(widget.window().sizeType(), size, style);
    // An unchanged height skips the position edit, leaving only the size edit.
    if (shift != 0)
        widget.editWindow(
            [shift](Brannox::WidgetWindow& window) { window.shiftAllPositions(0, shift); });
    widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
}

QVariantList OptionsContext::sizeTypes(Brannox::BaseWidget* widget) const
{
    // A null widget offers no sizes.
    return widget ? Brannox::sizeChoices(widget->supportedSizeTypes()) : QVariantList();
}

void OptionsContext::chooseSize(Brannox::BaseWidget* widget, Brannox::WidgetSizeType size)
{
    // A number from QML may name no size at all.
    if (widget && std::size_t(size) < Brannox::caseCount<Brannox::WidgetSizeType>())
        chooseSize(*widget, size, m_preferences.screenGridStyle());
}

void OptionsContext::togglePinToTop(Brannox::BaseWidget* widget)
{
    // The current flag is read inside the edit, so the toggle acts on the window state the edit
    // receives.
    if (widget)
        widget->editWindow(
            [](Brannox::WidgetWindow& window) { window.setPinToTop(!window.pinToTop()); });
}

QString OptionsContext::colorName(Brannox::BaseWidget* widget) const
{
    // No widget, or no colour at all, counts as the global colour. A colour that is not from the
    // palette is custom.
    if (!widget || !widget->window().color())
        return QStringLiteral("Global");
    const auto palette = widget->window().color()->paletteColor();
    return palette ? Brannox::title(*palette) : QStringLiteral("Custom");
}

QStringList OptionsContext::paletteColors() const
{
    QStringList names;
    // Names come in the order RawNames lists them, each converted from UTF-16 using its explicit
    // length.
    for (std::u16string_view name : Brannox::RawNames<Brannox::PaletteColor>::names)
        names.append(QString::fromUtf16(name.data(), qsizetype(name.size())));
    return names;
}

QColor OptionsContext::paletteColor(const QString& name) const
{
    const auto palette = Brannox::fromRaw<Brannox::PaletteColor>(name);
    // An unknown name gives an invalid QColor.
    return palette ? Brannox::platformColor(*palette) : QColor();
}

QString OptionsContext::paletteColorOf(Brannox::BaseWidget* widget) const
{
    const auto& color = widget ? widget->window().color() : std::nullopt;
    const auto palette = color ? color->paletteColor() : std::nullopt;
    return palette ? Brannox::toRaw(*palette) : QString();
}

bool OptionsContext::hasCustomColor(Brannox::BaseWidget* widget) const
{
    return widget && widget->window().isCustomColor();
}

bool OptionsContext::hasGlobalColor(Brannox::BaseWidget* widget) const
{
    // A null widget reports the global colour, matching the "Global" that `colorName()` gives it.
    return !widget || widget->window().isGlobalColor();
}

QColor OptionsContext::customColorSeed(Brannox::BaseWidget* widget) const
{
    const auto& color = widget ? widget->window().color() : std::nullopt;
    return color ? color->color() : QColor(Qt::white);
}

void OptionsContext::setGlobalColor(Brannox::BaseWidget* widget)
{
    // Clearing the colour to nullopt is what makes the window follow the global colour.
    if (widget)
        widget->editWindow([](Brannox::WidgetWindow& window) { window.setColor(std::nullopt); });
}

void OptionsContext::setPaletteColor(Brannox::BaseWidget* widget, const QString& name)
{
    const auto palette = Brannox::fromRaw<Brannox::PaletteColor>(name);
    // An unknown palette name changes nothing.
    if (widget && palette)
        widget->editWindow([&](Brannox::WidgetWindow& window) {
            window.setColor(Brannox::WidgetColor::palette(*palette));
        });
}

void OptionsContext::setCustomColor(Brannox::BaseWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    const auto correct = Brannox::correctColor(color);
    // A rejected colour is cleared to nullopt rather than left as it was, so the previous colour
    // does not stay.
    widget->editWindow([&](Brannox::WidgetWindow& window) {
        window.setColor(correct ? std::optional(Brannox::WidgetColor::raw(*correct))
                                : std::nullopt);
    });
}

bool OptionsContext::isWhitish(const QColor& color) const
{
    // Compares against pure white with `isSimilar()`, so near-white colours also count.
    return Brannox::isSimilar(QColor(Qt::white), color);
}

void OptionsContext::toggleMenuWindow()
{
    Q_EMIT leavingForWindow();
    // The signal is emitted even when no action is set, so the popover closes either way.
    if (m_toggleMenuWindow)
        m_toggleMenuWindow();
}

void OptionsContext::showGeneralPreferences()
{
    Q_EMIT leavingForWindow();
    if (m_showGeneralPreferences)
        m_showGeneralPreferences();
}

} // namespace Tirvelle
