#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Brannox {

/// One application entry of the desktop (a `.desktop` file of an "applications" folder), as
/// far as listing and starting it needs: read from the "Desktop Entry" group of a key file.
struct DesktopEntry
{
    /// The desktop file ID: the path below "applications" with "/" turned into "-"
    /// ("org.example.Editor.desktop").
    QString id;
    QString file;
    /// `Name`, localised.
    QString name;
    QString icon;
    /// `Exec` with the key file's escapes undone (an unknown one kept as it is), the quoting of
    /// the command line kept.
    QString exec;
    QString tryExec;
    /// `Path`: the folder the program starts in.
    QString workingFolder;
    bool hidden = false;
    /// `Terminal`: the program runs in a terminal window.
    bool terminal = false;
    bool noDisplay = false;
    QStringList onlyShowIn;
    QStringList notShowIn;
    /// `StartupWMClass`: the class of the program's windows.
    QString startupWmClass;
    /// `X-GNOME-Autostart-enabled`: false switches an autostart entry off.
    bool autostartEnabled = true;

    /// The largest entry read; a larger file is none.
    static constexpr qint64 largestFile = 1 << 20;

    /// The entry of a key file when it is a well-formed one of `Type=Application`; `localeNames`
    /// in the order `Name[...]` keys are tried (`localeNames()`).
    static std::optional<DesktopEntry> parse(const QByteArray& text, const QString& id,
                                             const QString& file, const QStringList& localeNames);

    /// The entry of the file at `path` as `parse` reads it: none when the file is no regular
    /// file of at most `largestFile` bytes (never waiting on a FIFO or a device), or no entry.
    static std::optional<DesktopEntry> read(const QString& path, const QString& id,
                                            const QStringList& localeNames);

    /// The name of the program `Exec` starts, without its folder: its first word, or after
    /// `env` the first that sets no variable. Empty when `Exec` does not split.
    QString programName() const;

    /// Whether a menu shows it on the desktops named (`XDG_CURRENT_DESKTOP`, in order): not
    /// `NoDisplay`, and the first desktop named in `OnlyShowIn` or `NotShowIn` decides.
    bool isShownIn(const QStringList& desktops) const;

    /// The program and its arguments, read as the desktop's launcher reads `Exec`: the field
    /// codes expanded for a start without files, then split by the quoting rules of a POSIX
    /// shell's words (single and double quotes, backslashes, comments). None when `Exec` is
    /// missing, badly quoted, or holds an unquoted character a shell would act on (`;` `|` `&`
    /// `` ` `` `$` `<` `>` `(` `)` or a newline: the entry is malformed, and a shell's reading of
    /// it is never ours).
    std::optional<QStringList> commandLine() const;

    /// `Exec` split into words by the same quoting rules, its field codes as they stand; none
    /// when a quote is left open.
    static std::optional<QStringList> splitWords(const QString& exec);

    /// The locale names the environment asks for, most wanted first, each with its less
    /// specific variants (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG), then "C".
    static QStringList localeNames();
    /// The variants of one locale name, most specific first ("de_DE.UTF-8@euro" down to "de").
    static QStringList localeVariants(const QString& locale);
};

} // namespace Brannox
