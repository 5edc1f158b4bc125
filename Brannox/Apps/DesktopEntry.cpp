#include "Brannox/Apps/DesktopEntry.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Media/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Brannox {

namespace {

const QString desktopGroup = QStringLiteral("Desktop Entry");

// The white space the desktop's key-file reader skips before a line, around the equals sign
// and before a value: ASCII's, less the vertical tab. A no-break space or any other is text.
bool isKeyFileSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A key file value with its escapes undone (\s \n \t \r \\, and \; inside lists). A list with
// an unknown escape or a trailing backslash is none; a string keeps an unknown escape as it is
// and drops a trailing backslash, as the desktop's own reader does.
std::optional<QString> unescaped(const QString& value, bool isList)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\') {
            result.append(c);
            continue;
        }
        if (++i == value.size())
            return isList ? std::nullopt : std::optional(result);
        switch (value.at(i).unicode()) {
        case 's':
            result.append(u' ');
            break;
        case 'n':
            result.append(u'\n');
            break;
        case 't':
            result.append(u'\t');
            break;
        case 'r':
            result.append(u'\r');
            break;
        case '\\':
            result.append(u'\\');
            break;
        case ';':
            // Kept escaped: the list split leaves it in its item, and a string keeps it.
            result.append(QStringLiteral("\\;"));
            break;
        default:
            if (isList)
                return std::nullopt;
            result.append(u'\\');
            result.append(value.at(i));
            break;
        }
    }
    return result;
}

QStringList listOf(const QString& value)
{
    const std::optional<QString> text = unescaped(value, true);
    if (!text)
        return {};
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = text->at(i);
        if (c == u'\\' && i + 1 < text->size() && text->at(i + 1) == u';') {
            item.append(u';');
            ++i;
        } else if (c == u';') {
            items.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    if (!item.isEmpty())
        items.append(item);
    return items;
}

// A key file boolean: "true" or "1", "false" or "0"; none for anything else.
std::optional<bool> booleanOf(const QString& value)
{
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The characters a shell would act on; the desktop-entry rules ask for them to be quoted.
bool isShellCharacter(QChar c)
{
    return QStringView(u";|&`$<>()").contains(c);
}

// A command line with, for each character, whether it stands for a field code's value: such a
// character is taken as it is, never read as quoting.
struct CommandText
{
    QString text;
    QList<bool> isValue;

    void append(QStringView part, bool value)
    {
        text.append(part);
        isValue.append(QList<bool>(part.size(), value));
    }
    bool valueAt(qsizetype i) const { return i < isValue.size() && isValue.at(i); }
};

// The command line split into words by the quoting rules of the desktop's launcher (those of a
// POSIX shell's words: single quotes, double quotes with \" \\ \$ \` and backslash-newline,
// backslashes, comments), and nothing else of a shell. With `refuseShellCharacters`, an
// unquoted character a shell would act on makes the line unreadable. None for an open quote
// or a trailing backslash.
std::optional<QStringList> shellWords(const CommandText& line, bool refuseShellCharacters)
{
    enum class State
    {
        plain,
        singleQuoted,
        doubleQuoted,
        comment
    };
    const QString& text = line.text;
    QStringList words;
    QString word;
    bool inWord = false;
    State state = State::plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool value = line.valueAt(i);
        if (state == State::comment) {
            if (value || c != u'\n')
                continue;
            if (refuseShellCharacters)
                return std::nullopt;
            state = State::plain;
            continue;
        }
        if (value) {
            word.append(c);
            inWord = true;
            continue;
        }
        if (state == State::singleQuoted) {
            if (c == u'\'')
                state = State::plain;
            else
                word.append(c);
            continue;
        }
        if (state == State::doubleQuoted) {
            if (c == u'"') {
                state = State::plain;
            } else if (c == u'\\' && i + 1 < text.size() && !line.valueAt(i + 1) &&
                       QStringView(u"\"\\$`\n").contains(text.at(i + 1))) {
                word.append(text.at(++i));
            } else {
                // Before any other character the backslash is kept.
                word.append(c);
            }
            continue;
        }
        switch (c.unicode()) {
        case '\\':
            if (++i == text.size())
                return std::nullopt;
            // A backslash-newline joins the lines.
            if (text.at(i) != u'\n' || line.valueAt(i)) {
                word.append(text.at(i));
                inWord = true;
            }
            continue;
        case '\'':
            state = State::singleQuoted;
            inWord = true;
            continue;
        case '"':
            state = State::doubleQuoted;
            inWord = true;
            continue;
        case ' ':
        case '\t':
        case '\n':
            if (c == u'\n' && refuseShellCharacters)
                return std::nullopt;
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        case '#':
            // A comment starts at the line's start or after a space or a newline as written,
            // escaped or not (not after a tab).
            if (i == 0 ||
                (!line.valueAt(i - 1) && (text.at(i - 1) == u' ' || text.at(i - 1) == u'\n'))) {
                state = State::comment;
                continue;
            }
            break;
        default:
            if (refuseShellCharacters && isShellCharacter(c))
                return std::nullopt;
            break;
        }
        word.append(c);
        inWord = true;
    }
    if (state == State::singleQuoted || state == State::doubleQuoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& text, const QString& id,
                                                const QString& file, const QStringList& localeNames)
{
    // Only the first group is read; a file that does not start with it is no entry.
    QHash<QString, QString> values;
    std::optional<QString> group;
    bool firstGroup = true;
    for (QByteArray raw : text.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        qsizetype start = 0;
        while (start < line.size() && isKeyFileSpace(line.at(start)))
            ++start;
        const QStringView content = QStringView(line).mid(start);
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        if (content.startsWith(u'[')) {
            // Spaces and tabs may follow the group's name, nothing else.
            QStringView trimmed = content;
            while (trimmed.endsWith(u' ') || trimmed.endsWith(u'\t'))
                trimmed.chop(1);
            if (!trimmed.endsWith(u']'))
                return std::nullopt;
            group = trimmed.mid(1, trimmed.size() - 2).toString();
            if (firstGroup && *group != desktopGroup)
                return std::nullopt;
            firstGroup = false;
            continue;
        }
        const qsizetype equals = content.indexOf(u'=');
        if (equals < 0 || !group)
            return std::nullopt;
        QStringView keyText = content.left(equals);
        while (!keyText.isEmpty() && isKeyFileSpace(keyText.back()))
            keyText.chop(1);
        const QString key = keyText.toString();
        if (key.isEmpty())
            return std::nullopt;
        qsizetype valueStart = equals + 1;
        while (valueStart < content.size() && isKeyFileSpace(content.at(valueStart)))
            ++valueStart;
        if (*group == desktopGroup)
            values.insert(key, content.mid(valueStart).toString());
    }
    if (!group)
        return std::nullopt;

    const auto string = [&values](const QString& key) -> QString {
        const auto found = values.constFind(key);
        if (found == values.cend())
            return {};
        return unescaped(*found, false).value_or(QString());
    };
    if (string(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.file = file;
    for (const QString& locale : localeNames) {
        const QString key = QStringLiteral("Name[%1]").arg(locale);
        if (values.contains(key)) {
            entry.name = string(key);
            break;
        }
    }
    if (entry.name.isEmpty())
        entry.name = string(QStringLiteral("Name"));
    entry.icon = string(QStringLiteral("Icon"));
    entry.exec = string(QStringLiteral("Exec"));
    entry.tryExec = string(QStringLiteral("TryExec"));
    entry.workingFolder = string(QStringLiteral("Path"));
    const auto boolean = [&values](const QString& key, bool fallback) {
        return booleanOf(values.value(key)).value_or(fallback);
    };
    entry.hidden = boolean(QStringLiteral("Hidden"), false);
    entry.terminal = boolean(QStringLiteral("Terminal"), false);
    entry.noDisplay = boolean(QStringLiteral("NoDisplay"), false);
    entry.onlyShowIn = listOf(values.value(QStringLiteral("OnlyShowIn")));
    entry.notShowIn = listOf(values.value(QStringLiteral("NotShowIn")));
    entry.startupWmClass = string(QStringLiteral("StartupWMClass"));
    entry.autostartEnabled = boolean(QStringLiteral("X-GNOME-Autostart-enabled"), true);
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path, const QString& id,
                                               const QStringList& localeNames)
{
    if (QFileInfo(path).size() > largestFile) {
        Sherlog::warning(
            QStringLiteral("The desktop entry %1 is larger than 1 MiB and is left out").arg(path));
        return std::nullopt;
    }
    const std::unique_ptr<QFile> file = PictureFile::open(path, largestFile);
    if (!file)
        return std::nullopt;
    // The file may have grown since it was looked at.
    const QByteArray text = file->read(largestFile + 1);
    if (text.size() > largestFile || file->error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(text, id, path, localeNames);
}

QString DesktopEntry::programName() const
{
    const QStringList words = splitWords(exec).value_or(QStringList());
    qsizetype i = 0;
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        ++i;
        while (i < words.size() && words.at(i).contains(u'='))
            ++i;
    }
    return i < words.size() ? QFileInfo(words.at(i)).fileName() : QString();
}

bool DesktopEntry::isShownIn(const QStringList& desktops) const
{
    if (noDisplay)
        return false;
    for (const QString& desktop : desktops) {
        if (onlyShowIn.contains(desktop))
            return true;
        if (notShowIn.contains(desktop))
            return false;
    }
    return onlyShowIn.isEmpty();
}

std::optional<QStringList> DesktopEntry::splitWords(const QString& exec)
{
    CommandText line;
    line.append(exec, false);
    return shellWords(line, false);
}

std::optional<QStringList> DesktopEntry::commandLine() const
{
    // The field codes first, over the whole line as written (inside quotes too), then the
    // split: what the desktop's launcher does, except that a value stays one piece of text
    // where the launcher quotes it and reads it again.
    CommandText line;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c != u'%' || i + 1 == exec.size()) {
            line.append(QStringView(&c, 1), false);
            continue;
        }
        switch (exec.at(++i).unicode()) {
        case '%':
            line.append(u"%", false);
            break;
        case 'c':
            line.append(name, true);
            break;
        case 'k':
            line.append(file, true);
            break;
        case 'i':
            if (!icon.isEmpty()) {
                line.append(u"--icon ", false);
                line.append(icon, true);
            }
            break;
        default:
            // Files and addresses (none here), and the deprecated or unknown codes.
            break;
        }
    }
    const std::optional<QStringList> words = shellWords(line, true);
    if (!words || words->isEmpty() || words->first().isEmpty())
        return std::nullopt;
    return words;
}

QStringList DesktopEntry::localeVariants(const QString& locale)
{
    QString rest = locale;
    QString modifier, codeset, territory;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0) {
        codeset = rest.mid(dot);
        rest.truncate(dot);
    }
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        territory = rest.mid(underscore);
        rest.truncate(underscore);
    }
    // Every combination of the parts present, the most specific first.
    enum : int
    {
        hasCodeset = 1,
        hasTerritory = 2,
        hasModifier = 4
    };
    const int present = (codeset.isEmpty() ? 0 : hasCodeset) |
                        (territory.isEmpty() ? 0 : hasTerritory) |
                        (modifier.isEmpty() ? 0 : hasModifier);
    QStringList variants;
    for (int parts = present; parts >= 0; --parts) {
        if ((parts & ~present) != 0)
            continue;
        variants.append(rest + ((parts & hasTerritory) ? territory : QString()) +
                        ((parts & hasCodeset) ? codeset : QString()) +
                        ((parts & hasModifier) ? modifier : QString()));
    }
    return variants;
}

QStringList DesktopEntry::localeNames()
{
    QString value;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            break;
    }
    if (value.isEmpty())
        value = QStringLiteral("C");
    QStringList names;
    for (const QString& locale : value.split(u':', Qt::SkipEmptyParts))
        names += localeVariants(locale);
    names.append(QStringLiteral("C"));
    return names;
}

} // namespace Brannox
