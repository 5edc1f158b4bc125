#include "Brannox/Apps/DesktopEntry.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Media/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Brannox {

namespace {

const QString desktopGroup = QStringLiteral("Desktop Entry");

// A key file value with its escapes undone (\s \n \t \r \\, and \; inside lists); none for
// an unknown escape or a trailing backslash, which make the value unreadable.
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
            return std::nullopt;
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
            if (!isList)
                return std::nullopt;
            // Kept escaped so that the list split leaves it in its item.
            result.append(QStringLiteral("\\;"));
            break;
        default:
            return std::nullopt;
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
        while (start < line.size() && line.at(start).isSpace())
            ++start;
        const QStringView content = QStringView(line).mid(start);
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        if (content.startsWith(u'[')) {
            const QStringView trimmed = content.trimmed();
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
        const QString key = content.left(equals).trimmed().toString();
        if (key.isEmpty())
            return std::nullopt;
        qsizetype valueStart = equals + 1;
        while (valueStart < content.size() && content.at(valueStart).isSpace())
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
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == u'"') {
            inWord = true;
            for (++i;; ++i) {
                if (i >= exec.size())
                    return std::nullopt;
                const QChar q = exec.at(i);
                if (q == u'"')
                    break;
                if (q == u'\\' && i + 1 < exec.size())
                    word.append(exec.at(++i));
                else
                    word.append(q);
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == u'\\' && i + 1 < exec.size()) {
            word.append(exec.at(++i));
            inWord = true;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

std::optional<QStringList> DesktopEntry::commandLine() const
{
    // Quoting first (marking which characters were quoted), then the field codes of each word.
    struct Word
    {
        QString text;
        QList<bool> quoted;
    };
    QList<Word> words;
    Word word;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == u'"') {
            inWord = true;
            for (++i;; ++i) {
                if (i >= exec.size())
                    return std::nullopt;
                QChar q = exec.at(i);
                if (q == u'"')
                    break;
                if (q == u'\\' && i + 1 < exec.size())
                    q = exec.at(++i);
                word.text.append(q);
                word.quoted.append(true);
            }
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word = {};
            inWord = false;
        } else if (isShellCharacter(c) || c == u'\n' || c == u'\'') {
            return std::nullopt;
        } else if (c == u'\\') {
            if (i + 1 >= exec.size())
                return std::nullopt;
            word.text.append(exec.at(++i));
            word.quoted.append(true);
            inWord = true;
        } else {
            word.text.append(c);
            word.quoted.append(false);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);

    QStringList arguments;
    for (const Word& w : words) {
        if (w.text == QLatin1String("%i") && !w.quoted.first()) {
            if (!icon.isEmpty())
                arguments << QStringLiteral("--icon") << icon;
            continue;
        }
        QString expanded;
        bool onlyCodes = true;
        for (qsizetype i = 0; i < w.text.size(); ++i) {
            const QChar c = w.text.at(i);
            if (c != u'%' || i + 1 >= w.text.size()) {
                expanded.append(c);
                onlyCodes = false;
                continue;
            }
            switch (w.text.at(++i).unicode()) {
            case '%':
                expanded.append(u'%');
                onlyCodes = false;
                break;
            case 'c':
                expanded.append(name);
                onlyCodes = false;
                break;
            case 'k':
                expanded.append(file);
                onlyCodes = false;
                break;
            case 'i':
                expanded.append(icon);
                onlyCodes = false;
                break;
            default:
                // Files and addresses (none here), and the deprecated or unknown codes.
                break;
            }
        }
        // A field code with nothing to stand for goes with its word; an empty quoted word
        // ("") is an argument like any other.
        if (!(onlyCodes && !w.text.isEmpty() && expanded.isEmpty()))
            arguments.append(expanded);
    }
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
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
