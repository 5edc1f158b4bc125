/*
 * Gives QML one object that reads and writes the settings through the services handed in with the
 * Environment. The constructor forwards each service's change signal to one of this object's
 * NOTIFY signals, so every binding on a derived property re-reads when the stored value moves.
 * Setters take raw values from QML and ignore values that name nothing. The button actions call
 * the Environment's callbacks and do nothing where a callback is empty. `install` stores a pointer
 * on the engine, and `create` reads it back when QML first asks for the singleton.
 */
#include "Tirvelle/Settings/SettingsContext.h"

#include "Tirvelle/Platform/HotKeyService.h"
#include "Tirvelle/Platform/LaunchAtLogin.h"
#include "Tirvelle/Settings/SettingsHints.h"
#include "Tirvelle/Shell/AppImage.h"
#include "Tirvelle/Shell/HotKeys.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/UpdateManager.h"

#include "Brannox/Foundation/MissingBackend.h"
#include "Brannox/Foundation/OnDidChanged.h"
#include "Brannox/Foundation/PaletteColor.h"
#include "Brannox/Foundation/WidgetColor.h"
#include "Brannox/Platform/Appearance.h"

#include <QHash>
#include <QKeySequence>
#include <QQmlEngine>

namespace Tirvelle {

namespace {

// Dynamic property of the engine; `install` writes it and `create` reads it, so both must use this
// same name.
const char* const kInstalled = "_tirvelleSettingsContext";

} // namespace

SettingsContext::SettingsContext(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    Preferences& preferences = m_environment.preferences;
    connect(&preferences, &Preferences::themeChanged, this, &SettingsContext::themeChanged);
    connect(&preferences, &Preferences::screenGridStyleChanged, this,
            &SettingsContext::screenGridStyleChanged);
    connect(&preferences, &Preferences::appIconPlacementChanged, this,
            &SettingsContext::appIconPlacementChanged);
    connect(&preferences, &Preferences::widgetsColorChanged, this,
            &SettingsContext::widgetsColorChanged);
    // The accent colour, and the colour value while no widgets colour is chosen, follow the
    // desktop, so an appearance change is announced as a colour change.
    connect(&Brannox::Appearance::current(), &Brannox::Appearance::changed, this,
            &SettingsContext::widgetsColorChanged);
    // Without an update checker the update properties stay empty and false, and no update signal
    // ever fires.
    if (UpdateManager* updates = m_environment.updates) {
        connect(updates, &UpdateManager::availableVersionChanged, this,
                &SettingsContext::updateChanged);
        connect(updates, &UpdateManager::updateDescriptionChanged, this,
                &SettingsContext::updateChanged);
    }
    // Shortcut getters take a name, so QML has no notify signal per shortcut; it binds on
    // `shortcutsRevision` and calls the getters again each time the counter moves.
    const auto bump = [this] {
        ++m_shortcutsRevision;
        Q_EMIT shortcutsChanged();
    };
    connect(&m_environment.hotKeys, &HotKeyService::shortcutChanged, this, bump);
    connect(&m_environment.hotKeys, &HotKeyService::takenChanged, this, bump);
}

SettingsContext::~SettingsContext() = default;

void SettingsContext::install(QQmlEngine& engine, SettingsContext* context)
{
    // Only a pointer is stored; the engine neither owns nor deletes the context.
    engine.setProperty(kInstalled, QVariant::fromValue(static_cast<QObject*>(context)));
}

SettingsContext* SettingsContext::create(QQmlEngine* engine, QJSEngine*)
{
    // A null engine or an engine with no installed context both leave `context` null.
    auto* context =
        engine ? qobject_cast<SettingsContext*>(engine->property(kInstalled).value<QObject*>())
               : nullptr;
    // The failure is reported through `missingBackend`, with the install call named in the
    // message.
    if (!context)
        Brannox::missingBackend("SettingsContext", "SettingsContext::install(engine, context)");
    // Keeps the JavaScript garbage collector from deleting a singleton that C++ owns.
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

QString SettingsContext::rightsLine(const QString& copyright, int year)
{
    // Works on a copy, since `replace` changes the string in place; each occurrence is replaced,
    // and a text without the literal comes back unchanged.
    QString line = copyright;
    return line.replace(QStringLiteral("2023"), QString::number(year));
}

QUrl SettingsContext::faqUrl()
{
    return QUrl(QStringLiteral("https://tirvelle.org/support/tirvelle/"));
}

PreferenceTab SettingsContext::pageForSystemTab(const QString& tab)
{
    // The match is exact and case-sensitive, so "Appearance" or an empty tab leads to the general
    // page.
    return tab == QLatin1StringView("appearance") ? PreferenceTab::appearance
                                                  : PreferenceTab::general;
}

QUrl SettingsContext::websiteUrl()
{
    return QUrl(QStringLiteral("https://tirvelle.org/"));
}

int SettingsContext::theme() const
{
    return toRaw(m_environment.preferences.theme());
}

void SettingsContext::setTheme(int raw)
{
    // A raw value with no theme changes nothing; `themeChanged` comes from `Preferences`, through
    // the connection made in the constructor.
    if (const auto theme = themeFromRaw(raw))
        m_environment.preferences.setTheme(*theme);
}

QString SettingsContext::screenGridStyle() const
{
    return Brannox::toRaw(m_environment.preferences.screenGridStyle());
}

void SettingsContext::setScreenGridStyle(const QString& raw)
{
    if (const auto style = Brannox::fromRaw<ScreenGridStyle>(raw))
        m_environment.preferences.setScreenGridStyle(*style);
}

QString SettingsContext::appIconPlacement() const
{
    return Brannox::toRaw(m_environment.preferences.appIconPlacement());
}

void SettingsContext::setAppIconPlacement(const QString& raw)
{
    if (const auto placement = Brannox::fromRaw<AppIconPlacement>(raw))
        m_environment.preferences.setAppIconPlacement(*placement);
}

bool SettingsContext::hasWidgetsColor() const
{
    return m_environment.preferences.widgetsColor().has_value();
}

QString SettingsContext::widgetsPaletteColor() const
{
    const auto color = m_environment.preferences.widgetsColor();
    // Empty when no colour is chosen or the chosen colour has no palette colour.
    const auto palette = color ? color->paletteColor() : std::nullopt;
    return palette ? Brannox::toRaw(*palette) : QString();
}

bool SettingsContext::hasCustomWidgetsColor() const
{
    const auto color = m_environment.preferences.widgetsColor();
    return color && color->isCustom();
}

QColor SettingsContext::widgetsColorValue() const
{
    const auto color = m_environment.preferences.widgetsColor();
    // With no colour chosen the value shown is the desktop's accent, which is what "no colour"
    // means on screen.
    return color ? color->color() : accentColor();
}

QColor SettingsContext::accentColor() const
{
    return Brannox::Appearance::current().accentColor();
}

void SettingsContext::chooseGlobalColor()
{
    // No colour at all, so the widgets follow the accent colour.
    m_environment.preferences.setWidgetsColor(std::nullopt);
}

void SettingsContext::choosePaletteColor(const QString& name)
{
    // A name that matches no palette colour is ignored.
    if (const auto palette = Brannox::fromRaw<Brannox::PaletteColor>(name))
        m_environment.preferences.setWidgetsColor(Brannox::WidgetColor::palette(*palette));
}

void SettingsContext::chooseCustomColor(const QColor& color)
{
    // An invalid colour, such as one from a cancelled picker, leaves the setting as it was.
    if (color.isValid())
        m_environment.preferences.setWidgetsColor(Brannox::WidgetColor::raw(color));
}

QString SettingsContext::availableVersion() const
{
    return m_environment.updates ? m_environment.updates->availableVersionText() : QString();
}

QString SettingsContext::updateDescription() const
{
    return m_environment.updates ? m_environment.updates->updateDescriptionText() : QString();
}

bool SettingsContext::hasUpdate() const
{
    // True only while a checker runs and it holds an available version.
    return m_environment.updates && m_environment.updates->availableVersion().has_value();
}

QString SettingsContext::appName() const
{
    return m_environment.bundle.appName().value_or(QStringLiteral("Tirvelle"));
}

QString SettingsContext::appVersion() const
{
    return m_environment.bundle.appVersion().value_or(QStringLiteral("???"));
}

QString SettingsContext::rightsLine() const
{
    return rightsLine(m_environment.bundle.copyright().value_or(QString()),
                      m_environment.currentYear);
}

QUrl SettingsContext::appIcon() const
{
    // The icon's file name comes from the bundle's info dictionary.
    const QString name =
        m_environment.bundle.info().value(QStringLiteral("CFBundleIconFile")).toString();
    const AppImage image{name};
    // An empty name or a missing image gives an empty URL.
    return !name.isEmpty() && image.exists() ? image.url() : QUrl();
}

QStringList SettingsContext::shortcutNames() const
{
    return HotKeys::allNames();
}

QString SettingsContext::shortcutText(const QString& name) const
{
    const auto shortcut = m_environment.hotKeys.shortcut(name);
    // Native text, so the shortcut is written the way the desktop writes it.
    return shortcut ? QKeySequence(*shortcut).toString(QKeySequence::NativeText) : QString();
}

bool SettingsContext::isShortcutTaken(const QString& name) const
{
    return m_environment.hotKeys.isTaken(name);
}

bool SettingsContext::recordShortcut(const QString& name, int key, int modifiers)
{
    // Only Shift, Control, Alt and Meta are kept: Control with the keypad flag and key F records
    // as Control+F.
    const auto held = Qt::KeyboardModifiers(modifiers) & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
    const QKeyCombination shortcut(held, Qt::Key(key));
    // A rejected press stores nothing and leaves the old shortcut in place.
    if (!HotKeyService::isAcceptable(shortcut))
        return false;
    m_environment.hotKeys.setShortcut(name, shortcut);
    return true;
}

void SettingsContext::clearShortcut(const QString& name)
{
    // An empty shortcut removes the binding for this name.
    m_environment.hotKeys.setShortcut(name, std::nullopt);
}

QString SettingsContext::hint(const QString& row) const
{
    // Built once, on the first call; each entry is a function, so its text is made only when asked
    // for, and an unknown row yields an empty string.
    static const QHash<QString, QString (*)()> hints = {
        {QStringLiteral("openAtLogin"), &SettingsHints::openAtLogin},
        {QStringLiteral("mirrorAllMonitors"), &SettingsHints::mirrorAllMonitors},
        {QStringLiteral("mirrorAllSpaces"), &SettingsHints::mirrorAllSpaces},
        {QStringLiteral("hideWidgets"), &SettingsHints::hideWidgets},
        {QStringLiteral("gridSize"), &SettingsHints::gridSize},
        {QStringLiteral("snapToGrid"), &SettingsHints::snapToGrid},
        {QStringLiteral("hideSystemScrollbars"), &SettingsHints::hideSystemScrollbars},
        {QStringLiteral("notifications"), &SettingsHints::notifications},
        {QStringLiteral("layout"), &SettingsHints::layout},
    };
    const auto found = hints.constFind(row);
    return found != hints.cend() ? (*found)() : QString();
}

void SettingsContext::run(const Action& action)
{
    // Calling an empty `std::function` throws, so empty actions are skipped.
    if (action)
        action();
}

void SettingsContext::updateNow()
{
    run(m_environment.updateNow);
}

void SettingsContext::resetEverything()
{
    // Preferences first, then the widgets, then the shortcut of every name the hot-key list knows.
    m_environment.preferences.reset();
    run(m_environment.resetWidgets);
    m_environment.hotKeys.reset(HotKeys::allNames());
}

void SettingsContext::gatherWidgets()
{
    run(m_environment.gatherWidgets);
}

void SettingsContext::manageNotifications()
{
    run(m_environment.manageNotifications);
}

void SettingsContext::openSystemAppearance()
{
    run(m_environment.openSystemAppearance);
}

void SettingsContext::quit()
{
    run(m_environment.quit);
}

void SettingsContext::contactSupport()
{
    run(m_environment.contactSupport);
}

void SettingsContext::showIntro()
{
    run(m_environment.showIntro);
}

void SettingsContext::openFaq()
{
    // With no URL opener set the button does nothing.
    if (m_environment.openUrl)
        m_environment.openUrl(faqUrl());
}

void SettingsContext::openWebsite()
{
    if (m_environment.openUrl)
        m_environment.openUrl(websiteUrl());
}

} // namespace Tirvelle
