// notes-dump FILE: the records of a note file as they lie (offset, tag, length, value), then
// what the store reads of it (header, content) and the rich text in the content's archive.
// Exit status 0 when the note loads, 1 when it does not, 2 when the file cannot be read.
#include "Brannox/Foundation/BinaryReader.h"
#include "Brannox/Notes/NoteDocument.h"
#include "Brannox/Notes/NotesArchive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

using namespace Brannox;

namespace {

// One stream on standard output is shared by printRecords and main, so the record, header and text
// sections come out in the order they are written.
QTextStream out(stdout);

QString quoted(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c == AttributedText::attachmentCharacter)
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return u'"' + result + u'"';
}

// Builds a throwaway FileHeader only to reuse its creationDateTime conversion, so the date shown
// is the one the store would read; 17 significant digits print the double exactly.
QString dateText(double seconds)
{
    const FileHeader header{QString(), QString(), seconds};
    const QDateTime date = header.creationDateTime();
    return QString::number(seconds, 'g', 17) + QStringLiteral(" (") +
           (date.isValid() ? date.toString(Qt::ISODateWithMs) : QStringLiteral("not a date")) +
           u')';
}

QString describe(const TextAttributeValue& value);

QString describeFont(const TextFont& font)
{
    return QStringLiteral("font %1 %2").arg(font.name).arg(font.size);
}

QString describeColor(const TextColor& color)
{
    // A catalogue colour is named by catalogue and colour; every other colour space prints its
    // number and its four components.
    if (color.colorSpace == TextColor::catalog)
        return QStringLiteral("colour %1/%2").arg(color.catalogName, color.colorName);
    return QStringLiteral("colour space %1 (%2 %3 %4 %5)")
        .arg(color.colorSpace)
        .arg(color.red)
        .arg(color.green)
        .arg(color.blue)
        .arg(color.alpha);
}

QString describe(const TextAttributeValue& value)
{
    // std::visit picks the branch for the type the variant holds; the last branch takes the
    // alternative left over and walks it as a keyed map, describing each value recursively.
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                return quoted(v);
            } else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, double>) {
                return QString::number(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? QStringLiteral("true") : QStringLiteral("false");
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return QStringLiteral("%1 bytes").arg(v.size());
            } else if constexpr (std::is_same_v<T, TextLink>) {
                return QStringLiteral("link ") + v.address;
            } else if constexpr (std::is_same_v<T, TextFont>) {
                return describeFont(v);
            } else if constexpr (std::is_same_v<T, TextColor>) {
                return describeColor(v);
            } else if constexpr (std::is_same_v<T, ParagraphStyle>) {
                // Each text list of the paragraph adds its marker format; with no lists the suffix
                // is empty and the text ends after the head indent.
                QStringList lists;
                for (const TextList& list : v.textLists)
                    lists.append(list.markerFormat);
                return QStringLiteral("paragraph alignment %1, head indent %2%3")
                    .arg(v.alignment)
                    .arg(v.headIndent)
                    .arg(lists.isEmpty() ? QString()
                                         : QStringLiteral(", lists ") + lists.join(u' '));
            } else if constexpr (std::is_same_v<T, TextList>) {
                return QStringLiteral("list ") + v.markerFormat;
            } else if constexpr (std::is_same_v<T, TextAttachment>) {
                // The attachment's cell decides the text: a text cell shows its quoted text and
                // tag, a to-do cell its checked state, and any other cell just "attachment".
                if (const auto* cell = std::get_if<TextAttachmentCell>(&v.cell))
                    return QStringLiteral("marker %1 tag %2")
                        .arg(quoted(cell->text))
                        .arg(cell->textTag);
                if (const auto* todo = std::get_if<TodoAttachmentCell>(&v.cell))
                    return todo->checked ? QStringLiteral("to-do, done") : QStringLiteral("to-do");
                return QStringLiteral("attachment");
            } else if constexpr (std::is_same_v<T, TextAttributeList>) {
                QStringList items;
                for (const TextAttributeValue& item : v)
                    items.append(describe(item));
                return u'[' + items.join(QStringLiteral(", ")) + u']';
            } else {
                QStringList items;
                for (auto entry = v.cbegin(); entry != v.cend(); ++entry)
                    items.append(entry.key() + QStringLiteral(": ") + describe(entry.value()));
                return u'{' + items.join(QStringLiteral(", ")) + u'}';
            }
        },
        value.value);
}

// Walks the file as a flat run of tag, length and value records, printing each offset before
// skipping the value, whether or not the store can decode the note.
void printRecords(const QByteArray& file)
{
    BinaryReader reader(file);
    while (!reader.isEnd()) {
        const qint64 at = reader.offset();
        const auto tag = reader.scan<qint64>();
        // The length is read only when the tag was; otherwise the tag's error is carried on, so
        // one check below covers a file cut inside either field.
        const auto length = tag ? reader.scan<qint64>() : std::unexpected(tag.error());
        if (!length) {
            // The bytes left are counted from the record's start, so they include any tag that was
            // read before the cut.
            out << at << ": cut short (" << (file.size() - at) << " bytes left)\n";
            return;
        }
        out << at << ": tag " << *tag << ", length " << *length;
        // Tag 3 is shown as a date and tag 1 as a UTF-8 title; the date is read only when at least
        // the 8 bytes of a double remain.
        if (*tag == 3 && reader.byteRemains() >= 8) {
            out << ", date "
                << dateText(*reader.unsafeScanData<double>(reader.offset(), reader.offset() + 7));
        } else if (*tag == 1 && *length > 0 && *length <= reader.byteRemains()) {
            out << ", title "
                << quoted(QString::fromUtf8(file.mid(reader.offset(), qsizetype(*length))));
        }
        out << '\n';
        // A negative length, or one the skip cannot cover, stops the walk, because the next
        // record's start is then unknown.
        if (*length < 0 || !reader.skipBytes(*length)) {
            out << "  the value runs past the end or backwards\n";
            return;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: notes-dump FILE\n";
        return 2;
    }
    // fromLocal8Bit decodes the path argument in the locale's encoding.
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "notes-dump: " << file.errorString() << '\n';
        return 2;
    }
    const QByteArray bytes = file.readAll();
    out << "records:\n";
    printRecords(bytes);

    // The header decoder gets the file's name without its folder as the note's id.
    const QString id = QFileInfo(file.fileName()).fileName();
    // NaN as the fallback creation date can never equal a real date, so the isnan test below tells
    // a missing date from any stored one.
    const auto header = FileHeader::decode(id, bytes, std::nan(""));
    if (!header) {
        out << "header: " << header.error() << '\n';
    } else {
        out << "title: " << quoted(header->title) << '\n';
        out << "created: "
            << (std::isnan(header->creationDate) ? QStringLiteral("none (the time of reading)")
                                                 : dateText(header->creationDate))
            << '\n';
    }
    // The content is decoded apart from the header, so a broken header still lets the content and
    // text be shown; only content or archive failures return early.
    const auto content = NoteDocument::decodeContent(bytes);
    if (!content) {
        out << "content: " << content.error() << '\n';
        return 1;
    }
    out << "content: " << content->size() << " bytes\n";
    const auto text = NotesArchive::decode(*content);
    if (!text) {
        out << "text: " << text.error() << '\n';
        return 1;
    }
    // Decoding can succeed and still hold no attributed string, so the inner value is checked as
    // well as the outer result.
    if (!*text) {
        out << "text: the archive holds no attributed string\n";
        return 1;
    }
    out << "text: " << quoted((*text)->string()) << '\n';
    // at adds up run lengths so each run prints as start+length; runs of 5 and 3 print as 0+5 and
    // 5+3.
    qsizetype at = 0;
    for (const TextRun& run : (*text)->runs()) {
        out << "  run " << at << "+" << run.length << ": "
            << describe(TextAttributeValue(TextAttributeMap(run.attributes))) << '\n';
        at += run.length;
    }
    // A header failure still reaches here after the text is printed and turns the status into 1.
    return header ? 0 : 1;
}
