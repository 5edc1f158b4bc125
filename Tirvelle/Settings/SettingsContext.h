#pragma once

#include "Tirvelle/Shell/AppBundle.h"
#include "Tirvelle/Shell/PreferenceTab.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace Tirvelle {

class HotKeyService;
class LaunchAtLogin;
class Preferences;
class UpdateManager;

/// What the settings window, the intro screens and the feature notice ask of the application
/// (QML singleton `SettingsContext`): the settings as values QML can bind, the bundle's texts,
/// the global shortcuts, and the actions of the pages' buttons. The pages store nothing
/// themselves; every change goes straight to `Preferences`, the shortcut service or the
/// launch-at-login service.
///
/// The owner of an engine installs one with `install()`; a page loaded without one ends the
/// process (a wiring fault).
class SettingsContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("Tirvelle/Shell/Preferences.h")
    Q_MOC_INCLUDE("Tirvelle/Platform/LaunchAtLogin.h")
    Q_PROPERTY(Tirvelle::Preferences* preferences READ preferences CONSTANT)
    Q_PROPERTY(Tirvelle::LaunchAtLogin* launchAtLogin READ launchAtLogin CONSTANT)
    Q_PROPERTY(int theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(Tirvelle::ScreenGridStyle screenGridStyle READ screenGridStyle WRITE
                   setScreenGridStyle NOTIFY screenGridStyleChanged)
    Q_PROPERTY(QString appIconPlacement READ appIconPlacement WRITE setAppIconPlacement NOTIFY
                   appIconPlacementChanged)
    Q_PROPERTY(bool hasWidgetsColor READ hasWidgetsColor NOTIFY widgetsColorChanged)
    Q_PROPERTY(QString widgetsPaletteColor READ widgetsPaletteColor NOTIFY widgetsColorChanged)
    Q_PROPERTY(bool hasCustomWidgetsColor READ hasCustomWidgetsColor NOTIFY widgetsColorChanged)
    Q_PROPERTY(QColor widgetsColorValue READ widgetsColorValue NOTIFY widgetsColorChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY widgetsColorChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY updateChanged)
    Q_PROPERTY(QString updateDescription READ updateDescription NOTIFY updateChanged)
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY updateChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString rightsLine READ rightsLine CONSTANT)
    Q_PROPERTY(QUrl appIcon READ appIcon CONSTANT)
    Q_PROPERTY(QStringList shortcutNames READ shortcutNames CONSTANT)
    Q_PROPERTY(int shortcutsRevision READ shortcutsRevision NOTIFY shortcutsChanged)

public:
    using Action = std::function<void()>;

    struct Environment
    {
        Preferences& preferences;
        LaunchAtLogin& launchAtLogin;
        HotKeyService& hotKeys;
        /// None when no update checker runs.
        UpdateManager* updates = nullptr;
        AppBundle bundle = AppBundle::main();
        /// The year the rights line shows in place of the bundle's.
        int currentYear = 0;
        /// The widgets back to the default set; none without a desktop.
        Action resetWidgets;
        Action gatherWidgets;
        /// The interactive update check.
        Action updateNow;
        Action contactSupport;
        Action showIntro;
        /// Notification permission: the desktop's notification settings.
        Action manageNotifications;
        /// The desktop's appearance settings (where scroll bars are chosen).
        Action openSystemAppearance;
        Action quit;
        std::function<void(const QUrl&)> openUrl;
    };

    explicit SettingsContext(Environment environment, QObject* parent = nullptr);
    ~SettingsContext() override;

    /// Makes `context` (not owned) the singleton of `engine`'s QML.
    static void install(QQmlEngine& engine, SettingsContext* context);
    static SettingsContext* create(QQmlEngine* engine, QJSEngine*);

    /// The bundle's notice with every "2023" replaced by `year`.
    static QString rightsLine(const QString& copyright, int year);
    static QUrl faqUrl();
    /// The page of this window that stands in for a desktop settings page (its raw value) the
    /// desktop does not have: the appearance page for "appearance", the general page (with
    /// its notification row) for the rest.
    static PreferenceTab pageForSystemTab(const QString& tab);
    static QUrl websiteUrl();

    Preferences* preferences() const { return &m_environment.preferences; }
    LaunchAtLogin* launchAtLogin() const { return &m_environment.launchAtLogin; }

    int theme() const;
    void setTheme(int raw);
    ScreenGridStyle screenGridStyle() const;
    /// Also a number from QML that names no style: ignored.
    void setScreenGridStyle(ScreenGridStyle style);
    QString appIconPlacement() const;
    void setAppIconPlacement(const QString& raw);

    bool hasWidgetsColor() const;
    /// The palette colour's raw name; empty for none or a custom colour.
    QString widgetsPaletteColor() const;
    bool hasCustomWidgetsColor() const;
    QColor widgetsColorValue() const;
    /// The desktop's accent colour: what "no colour" shows.
    QColor accentColor() const;
    Q_INVOKABLE void chooseGlobalColor();
    Q_INVOKABLE void choosePaletteColor(const QString& name);
    Q_INVOKABLE void chooseCustomColor(const QColor& color);

    QString availableVersion() const;
    QString updateDescription() const;
    bool hasUpdate() const;

    QString appName() const;
    QString appVersion() const;
    QString rightsLine() const;
    QUrl appIcon() const;

    QStringList shortcutNames() const;
    int shortcutsRevision() const { return m_shortcutsRevision; }
    /// The shortcut as the desktop writes it; empty when it has none.
    Q_INVOKABLE QString shortcutText(const QString& name) const;
    Q_INVOKABLE bool isShortcutTaken(const QString& name) const;
    /// A recorded key press (Qt key and modifiers); false, and nothing stored, for a press that
    /// makes no shortcut (a modifier alone, or a plain key that is not a function key).
    Q_INVOKABLE bool recordShortcut(const QString& name, int key, int modifiers);
    Q_INVOKABLE void clearShortcut(const QString& name);

    /// The hint of a row, by the row's name ("openAtLogin", "mirrorAllMonitors", ...).
    Q_INVOKABLE QString hint(const QString& row) const;

    Q_INVOKABLE void updateNow();
    /// The settings, the widgets and the shortcuts back to their defaults.
    Q_INVOKABLE void resetEverything();
    Q_INVOKABLE void gatherWidgets();
    Q_INVOKABLE void manageNotifications();
    Q_INVOKABLE void openSystemAppearance();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void contactSupport();
    Q_INVOKABLE void showIntro();
    Q_INVOKABLE void openFaq();
    Q_INVOKABLE void openWebsite();

Q_SIGNALS:
    void themeChanged();
    void screenGridStyleChanged();
    void appIconPlacementChanged();
    void widgetsColorChanged();
    void updateChanged();
    void shortcutsChanged();

private:
    static void run(const Action& action);

    Environment m_environment;
    int m_shortcutsRevision = 0;
};

} // namespace Tirvelle
