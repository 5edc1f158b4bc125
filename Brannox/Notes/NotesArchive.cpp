/*
 * Converts attributed text, meaning a string plus runs of attribute maps, to and from a binary
 * property list in keyed-archive form. On encoding, ArchiveWriter lays every object out in one
 * flat `$objects` array, where a reference is an index (UID) and UID 0 is the `$null` entry. It
 * shares repeated strings and class descriptions, and `finish` wraps the array in the top
 * dictionary. On decoding, `decode` checks the bytes with BinaryPlistBounds, parses them and
 * checks the top-level shape. ArchiveReader then follows references from `$top.$0`, accepting only
 * allowed classes and bounding range, cycles, nesting depth and object count. Each problem throws
 * a Refusal, which `decode` turns into an error text.
 */
#include "Brannox/Notes/NotesArchive.h"

#include "Brannox/Notes/BinaryPlistBounds.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace Brannox {

namespace {

// Class names as the archive stores them.
constexpr QLatin1StringView nsAttributedString{"NSAttributedString"};
constexpr QLatin1StringView nsMutableAttributedString{"NSMutableAttributedString"};
constexpr QLatin1StringView nsString{"NSString"};
constexpr QLatin1StringView nsMutableString{"NSMutableString"};
constexpr QLatin1StringView nsDictionary{"NSDictionary"};
constexpr QLatin1StringView nsMutableDictionary{"NSMutableDictionary"};
constexpr QLatin1StringView nsArray{"NSArray"};
constexpr QLatin1StringView nsMutableArray{"NSMutableArray"};
constexpr QLatin1StringView nsData{"NSData"};
constexpr QLatin1StringView nsMutableData{"NSMutableData"};
constexpr QLatin1StringView nsUrl{"NSURL"};
constexpr QLatin1StringView nsFont{"NSFont"};
constexpr QLatin1StringView nsColor{"NSColor"};
constexpr QLatin1StringView nsParagraphStyle{"NSParagraphStyle"};
constexpr QLatin1StringView nsMutableParagraphStyle{"NSMutableParagraphStyle"};
constexpr QLatin1StringView nsTextList{"NSTextList"};
constexpr QLatin1StringView nsTextAttachment{"NSTextAttachment"};
// Attachment cells of these two classes are read and written only through the `NSCell` key of an
// NSTextAttachment, never as free-standing values.
constexpr QLatin1StringView textAttachmentCell{"Brannox.TextAttachmentCell"};
constexpr QLatin1StringView todoAttachmentCell{"Brannox.TodoAttachmentCell"};

// The decoder accepts only these names as an object's `$classname` and refuses any other. The
// superclass names that the writer lists in `$classes` are absent because the reader never checks
// that chain. The set is a function-local static, so it is built once on first use.
const QSet<QString>& allowedClasses()
{
    static const QSet<QString> classes{
        nsAttributedString,
        nsMutableAttributedString,
        nsString,
        nsMutableString,
        nsDictionary,
        nsMutableDictionary,
        nsArray,
        nsMutableArray,
        nsData,
        nsMutableData,
        nsUrl,
        nsFont,
        nsColor,
        nsParagraphStyle,
        nsMutableParagraphStyle,
        nsTextList,
        nsTextAttachment,
        textAttachmentCell,
        todoAttachmentCell,
    };
    return classes;
}

// Deleter that lets a unique_ptr release a whole plist tree through plist_free. It is used for the
// top dictionary while writing and for the parsed root while reading.
struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPointer = std::unique_ptr<void, PlistFree>;

// Paragraph-style keys with their defaults: only values that differ are written.
struct ParagraphNumber
{
    // Key under which the number is archived.
    const char* key;
    // Member pointer, so one loop can read or write each field by name.
    double ParagraphStyle::*member;
};
// Shared by both directions. The writer emits a key only when its member differs from a
// default-constructed ParagraphStyle. The reader sets each member from its key and uses 0 when the
// key is absent.
constexpr ParagraphNumber paragraphNumbers[] = {
    {"NSHeadIndent", &ParagraphStyle::headIndent},
    {"NSFirstLineHeadIndent", &ParagraphStyle::firstLineHeadIndent},
    {"NSTailIndent", &ParagraphStyle::tailIndent},
    {"NSLineSpacing", &ParagraphStyle::lineSpacing},
    {"NSParagraphSpacing", &ParagraphStyle::paragraphSpacing},
    {"NSParagraphSpacingBefore", &ParagraphStyle::paragraphSpacingBefore},
};

// Shortest decimal form that reads back to the same double: 0.5 gives "0.5" and 1.0 gives "1". The
// output holds only ASCII digits, signs, points and exponents, so Latin-1 loses nothing.
QByteArray numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

/// Components as the colour stores them: numbers separated by spaces, ended by a NUL.
QByteArray componentsText(std::initializer_list<double> values)
{
    QByteArray text;
    for (const double value : values) {
        if (!text.isEmpty())
            text += ' ';
        text += numberText(value);
    }
    // The NUL stays part of the stored data, and the reader's `components` cuts the text at the
    // first NUL before splitting. For example, {1, 0.5, 0} becomes "1 0.5 0" followed by a zero
    // byte.
    text += '\0';
    return text;
}

// Base-128 encoding with the low 7 bits first and the high bit set on every byte except the last.
// For example, 300 gives 0xAC 0x02. The do/while writes a single 0x00 for zero. The reader's
// `runs` decodes the same form.
void appendVarint(QByteArray& out, quint64 value)
{
    do {
        quint8 byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
}

// Builds the `$objects` array. Each `append` returns the index of the new node, and that index
// serves as its UID in references. Strings and class descriptions are cached, so identical texts
// and class chains are stored once.
class ArchiveWriter
{
public:
    ArchiveWriter()
        : m_objects(plist_new_array())
    {
        // Index 0 holds "$null", so the first real object gets UID 1 and a reference to 0 means
        // null, which the reader maps to an absent value.
        append(plist_new_string("$null"));
    }

    // `finish` clears `m_objects` after handing the array to the top dictionary, so it is freed
    // here only when `finish` never ran that far.
    ~ArchiveWriter()
    {
        if (m_objects)
            plist_free(m_objects);
    }

    // Set when a text cannot be archived. Archiving carries on, and `finish` returns the error in
    // place of bytes.
    QString error;

    // Call once, after the root object is complete. The `$objects` array is given away here, so
    // the writer has nothing left to wrap afterwards.
    std::expected<QByteArray, QString> finish(quint64 root)
    {
        if (!error.isEmpty())
            return std::unexpected(error);
        PlistPointer top(plist_new_dict());
        plist_dict_set_item(top.get(), "$version", plist_new_uint(100000));
        plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_t rootRef = plist_new_dict();
        plist_dict_set_item(rootRef, "$0", plist_new_uid(root));
        plist_dict_set_item(top.get(), "$top", rootRef);
        // From here the top dictionary holds the array. Clearing the member keeps the destructor
        // from freeing it a second time.
        plist_dict_set_item(top.get(), "$objects", m_objects);
        m_objects = nullptr;
        char* bytes = nullptr;
        uint32_t length = 0;
        // plist_to_bin leaves `bytes` null when serialising fails, so that is the only failure
        // checked.
        plist_to_bin(top.get(), &bytes, &length);
        if (!bytes)
            return std::unexpected(QStringLiteral("The archive could not be written"));
        QByteArray data(bytes, qsizetype(length));
        // The buffer came from plist_to_bin, so it is released with free once Qt has copied it.
        free(bytes);
        return data;
    }

    // Returns the cached UID for a text already archived, so repeated texts such as a font name
    // used by several runs share one string object.
    quint64 string(const QString& text)
    {
        if (const auto found = m_strings.constFind(text); found != m_strings.cend())
            return *found;
        // The text reaches libplist as a NUL-terminated UTF-8 buffer, so an embedded NUL would cut
        // it short. The error is recorded and the text is still appended so that UIDs stay
        // consistent.
        if (text.contains(QChar(u'\0')))
            error = QStringLiteral("A text with a NUL character cannot be archived");
        const quint64 uid = append(plist_new_string(text.toUtf8().constData()));
        m_strings.insert(text, uid);
        return uid;
    }

    // The UID equals the node's index because `m_count` grows in step with every append.
    quint64 append(plist_t node)
    {
        plist_array_append_item(m_objects, node);
        return m_count++;
    }

    /// An object of a class: its keys go in as its children are archived, its class last.
    class Object
    {
    public:
        // The empty dictionary is appended at once, which fixes this object's UID before any child
        // is archived. Children therefore get higher UIDs, and the parent can store their
        // references as they arrive. `m_uid` depends on `m_dict`, so the member declaration order
        // matters.
        Object(ArchiveWriter& writer)
            : m_writer(writer)
            , m_dict(plist_new_dict())
            , m_uid(writer.append(m_dict))
        {}

        void set(const char* key, plist_t value) { plist_dict_set_item(m_dict, key, value); }
        void setObject(const char* key, quint64 uid) { set(key, plist_new_uid(uid)); }
        void setString(const char* key, const QString& text)
        {
            setObject(key, m_writer.string(text));
        }

        // `$class` is set last because the class description may be appended only now, after all
        // children.
        quint64 finish(const QStringList& classes)
        {
            setObject("$class", m_writer.classObject(classes));
            return m_uid;
        }

    private:
        ArchiveWriter& m_writer;
        plist_t m_dict;
        quint64 m_uid;
    };

    // The cache is keyed by the first (most specific) name only. A later call with the same first
    // name reuses the stored chain even if the rest of the list differs.
    quint64 classObject(const QStringList& classes)
    {
        if (const auto found = m_classes.constFind(classes.first()); found != m_classes.cend())
            return *found;
        plist_t dict = plist_new_dict();
        plist_t list = plist_new_array();
        for (const QString& name : classes)
            plist_array_append_item(list, plist_new_string(name.toUtf8().constData()));
        plist_dict_set_item(dict, "$classes", list);
        plist_dict_set_item(dict, "$classname",
                            plist_new_string(classes.first().toUtf8().constData()));
        const quint64 uid = append(dict);
        m_classes.insert(classes.first(), uid);
        return uid;
    }

    // Zero runs write only `NSString`. One run writes its map directly as `NSAttributes`. More
    // runs write the distinct attribute sets as an NSArray, plus `NSAttributeInfo` holding a
    // (length, index) varint pair per run. For example, runs (5,A),(3,B),(2,A) give [A,B] and the
    // bytes 05 00 03 01 02 00.
    quint64 attributedString(const AttributedText& text)
    {
        Object object(*this);
        object.setString("NSString", text.string());
        const QList<TextRun>& runs = text.runs();
        if (runs.size() == 1) {
            object.setObject("NSAttributes", dictionary(runs.first().attributes));
        } else if (runs.size() > 1) {
            QList<TextAttributes> distinct;
            QByteArray info;
            for (const TextRun& run : runs) {
                // Linear search, so equal attribute sets across runs share one dictionary index.
                qsizetype index = distinct.indexOf(run.attributes);
                if (index < 0) {
                    index = distinct.size();
                    distinct.append(run.attributes);
                }
                // Run lengths are in QString units. The reader checks their sum against the same
                // `text.size()`.
                appendVarint(info, quint64(run.length));
                appendVarint(info, quint64(index));
            }
            TextAttributeList dictionaries;
            for (const TextAttributes& attributes : distinct)
                dictionaries.append(TextAttributeMap(attributes));
            object.setObject("NSAttributes", value(TextAttributeValue(dictionaries)));
            // Stored as a separate data object referenced by UID. The reader accepts either that
            // or inline data.
            object.setObject("NSAttributeInfo",
                             append(plist_new_data(info.constData(), quint64(info.size()))));
        }
        return object.finish({nsAttributedString, QStringLiteral("NSObject")});
    }

    // Each key is archived as a string object and each value through `value`. Both loops walk the
    // same map in the same order, so key i pairs with object i. The two arrays are attached to the
    // dictionary before they are filled.
    quint64 dictionary(const TextAttributeMap& map)
    {
        Object object(*this);
        plist_t keys = plist_new_array();
        plist_t values = plist_new_array();
        object.set("NS.keys", keys);
        object.set("NS.objects", values);
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            plist_array_append_item(keys, plist_new_uid(string(entry.key())));
        for (const TextAttributeValue& item : map)
            plist_array_append_item(values, plist_new_uid(value(item)));
        return object.finish({nsDictionary, QStringLiteral("NSObject")});
    }

    // The reader falls back to size 0 and flags 16 when `NSSize` or `NSfFlags` is missing.
    quint64 font(const TextFont& font)
    {
        Object object(*this);
        object.setString("NSName", font.name);
        object.set("NSSize", plist_new_real(font.size));
        object.set("NSfFlags", plist_new_uint(quint64(font.flags)));
        return object.finish({nsFont, QStringLiteral("NSObject")});
    }

    // The colour space number is always written. The reader picks its branch from which component
    // key is present, falling back to catalog names when there is neither `NSRGB` nor `NSWhite`.
    quint64 color(const TextColor& color)
    {
        Object object(*this);
        object.set("NSColorSpace", plist_new_uint(quint64(color.colorSpace)));
        const auto data = [&](const char* key, const QByteArray& bytes) {
            object.set(key, plist_new_data(bytes.constData(), quint64(bytes.size())));
        };
        switch (color.colorSpace) {
        case TextColor::catalog:
            object.setString("NSCatalogName", color.catalogName);
            object.setString("NSColorName", color.colorName);
            break;
        case TextColor::calibratedWhite:
        case TextColor::deviceWhite:
            // White spaces keep one grey component, taken from `red`. Alpha is appended only when
            // it is not 1, so white 0.2 at alpha 0.5 is stored as "0.2 0.5" with a trailing NUL.
            data("NSWhite", color.alpha == 1 ? componentsText({color.red})
                                             : componentsText({color.red, color.alpha}));
            break;
        default:
            // The reader fills alpha with 1 when only three components are present.
            data("NSRGB", color.alpha == 1
                              ? componentsText({color.red, color.green, color.blue})
                              : componentsText({color.red, color.green, color.blue, color.alpha}));
        }
        return object.finish({nsColor, QStringLiteral("NSObject")});
    }

    // Only values that differ from a default ParagraphStyle are written. On reading, absent
    // numbers become 0 and an absent alignment keeps the default.
    quint64 paragraphStyle(const ParagraphStyle& style)
    {
        Object object(*this);
        const ParagraphStyle defaults;
        if (style.alignment != defaults.alignment)
            object.set("NSAlignment", plist_new_uint(quint64(style.alignment)));
        for (const ParagraphNumber& number : paragraphNumbers) {
            if (style.*number.member != defaults.*number.member)
                object.set(number.key, plist_new_real(style.*number.member));
        }
        // Written only when true, which matches the reader's default of false.
        if (style.allowsTighteningForTruncation)
            object.set("NSAllowsTighteningForTruncation", plist_new_bool(1));
        // The lists are wrapped as attribute values so that `value` archives them as an NSArray of
        // NSTextList objects.
        if (!style.textLists.isEmpty()) {
            TextAttributeList lists;
            for (const TextList& list : style.textLists)
                lists.append(list);
            object.setObject("NSTextLists", value(TextAttributeValue(lists)));
        }
        return object.finish(
            {nsMutableParagraphStyle, nsParagraphStyle, QStringLiteral("NSObject")});
    }

    quint64 textList(const TextList& list)
    {
        Object object(*this);
        object.setString("NSMarkerFormat", list.markerFormat);
        object.set("NSOptions", plist_new_uint(quint64(list.options)));
        return object.finish({nsTextList, QStringLiteral("NSObject")});
    }

    // The attachment object is created before its cell, so its UID is the lower one. A cell of any
    // other alternative writes no `NSCell`, which the reader turns back into an empty
    // TextAttachment.
    quint64 attachment(const TextAttachment& attachment)
    {
        Object object(*this);
        if (const auto* cell = std::get_if<TextAttachmentCell>(&attachment.cell)) {
            Object cellObject(*this);
            cellObject.setString("text", cell->text);
            cellObject.set("textTag", plist_new_uint(quint64(cell->textTag)));
            if (cell->textFont)
                cellObject.setObject("textFont", font(*cell->textFont));
            object.setObject("NSCell", cellObject.finish(cellClasses(textAttachmentCell)));
        } else if (const auto* todo = std::get_if<TodoAttachmentCell>(&attachment.cell)) {
            Object cellObject(*this);
            cellObject.set("checked", plist_new_bool(todo->checked ? 1 : 0));
            if (todo->color)
                cellObject.setObject("color", color(*todo->color));
            if (todo->textFont)
                cellObject.setObject("textFont", font(*todo->textFont));
            object.setObject("NSCell", cellObject.finish(cellClasses(todoAttachmentCell)));
        }
        return object.finish({nsTextAttachment, QStringLiteral("NSObject")});
    }

    // Full class chain for a cell. Only the first name keys the class cache and is checked by the
    // reader.
    static QStringList cellClasses(QLatin1StringView name)
    {
        return {name, QStringLiteral("NSTextAttachmentCell"), QStringLiteral("NSCell"),
                QStringLiteral("NSObject")};
    }

    // Dispatches on the variant's alternative. Plain scalars and data become bare plist nodes, and
    // structured values become archived objects. The final branch passes the remaining alternative
    // to `dictionary`.
    quint64 value(const TextAttributeValue& item)
    {
        return std::visit(
            [this](const auto& v) -> quint64 {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>) {
                    return string(v);
                } else if constexpr (std::is_same_v<T, qint64>) {
                    return append(plist_new_uint(quint64(v)));
                } else if constexpr (std::is_same_v<T, double>) {
                    return append(plist_new_real(v));
                } else if constexpr (std::is_same_v<T, bool>) {
                    return append(plist_new_bool(v ? 1 : 0));
                } else if constexpr (std::is_same_v<T, QByteArray>) {
                    return append(plist_new_data(v.constData(), quint64(v.size())));
                } else if constexpr (std::is_same_v<T, TextLink>) {
                    Object object(*this);
                    // UID 0 is the `$null` entry, so the base is null. The reader refuses an NSURL
                    // whose base is anything else.
                    object.setObject("NS.base", 0);
                    object.setString("NS.relative", v.address);
                    return object.finish({nsUrl, QStringLiteral("NSObject")});
                } else if constexpr (std::is_same_v<T, TextFont>) {
                    return font(v);
                } else if constexpr (std::is_same_v<T, TextColor>) {
                    return color(v);
                } else if constexpr (std::is_same_v<T, ParagraphStyle>) {
                    return paragraphStyle(v);
                } else if constexpr (std::is_same_v<T, TextList>) {
                    return textList(v);
                } else if constexpr (std::is_same_v<T, TextAttachment>) {
                    return attachment(v);
                } else if constexpr (std::is_same_v<T, TextAttributeList>) {
                    Object object(*this);
                    plist_t values = plist_new_array();
                    object.set("NS.objects", values);
                    for (const TextAttributeValue& element : v)
                        plist_array_append_item(values, plist_new_uid(value(element)));
                    return object.finish({nsArray, QStringLiteral("NSObject")});
                } else {
                    return dictionary(v);
                }
            },
            item.value);
    }

private:
    plist_t m_objects;
    quint64 m_count = 0;
    QHash<QString, quint64> m_strings;
    QHash<QString, quint64> m_classes;
};

/// Why an archive is refused; caught at the edge of `decode`.
struct Refusal
{
    QString reason;
};

// Every reader check throws through here. Unwinding runs the Entry destructors, so the set of open
// UIDs is restored before `decode` catches the Refusal.
[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal{reason};
}

// libplist hands back a heap copy of the UTF-8 text, which is freed after decoding. Callers check
// that the node is a string first. Stateless decoding keeps each call independent of the previous
// one.
QString plistString(plist_t node)
{
    char* text = nullptr;
    plist_get_string_val(node, &text);
    // `QString::fromUtf8` would drop a leading U+FEFF, which is the text's own character here.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString result = decoder(QByteArrayView(text));
    free(text);
    return result;
}

// Builds attribute values from a parsed `$objects` array. Every object visit goes through Entry,
// which enforces the limits. `m_built` counts visits, not distinct objects, so an object
// referenced many times is counted each time.
class ArchiveReader
{
public:
    explicit ArchiveReader(plist_t objects)
        : m_objects(objects)
        , m_count(plist_array_get_size(objects))
    {}

    /// Null for the "$null" object (UID 0).
    std::optional<TextAttributeValue> value(quint64 uid)
    {
        if (uid == 0)
            return std::nullopt;
        const Entry entry(*this, uid);
        plist_t node = entry.node;
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return TextAttributeValue(plistString(node));
        case PLIST_UINT: {
            uint64_t number = 0;
            plist_get_uint_val(node, &number);
            return TextAttributeValue(qint64(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return TextAttributeValue(number);
        }
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return TextAttributeValue(flag != 0);
        }
        case PLIST_DATA:
            return TextAttributeValue(dataValue(node));
        case PLIST_DICT:
            return object(node, className(node));
        default:
            refuse(QStringLiteral("Unexpected object in the archive"));
        }
    }

    // Returns nothing, not an error, when the root is not a dictionary of an attributed string
    // class. `decode` passes that on as a successful empty result.
    std::optional<AttributedText> attributedString(quint64 uid)
    {
        const Entry entry(*this, uid);
        if (plist_get_node_type(entry.node) != PLIST_DICT)
            return std::nullopt;
        const QString name = className(entry.node);
        if (name != nsAttributedString && name != nsMutableAttributedString)
            return std::nullopt;
        // `NSString` may refer to a bare plist string or an NSString object, and `value` yields a
        // QString for both.
        const auto string = referenced(entry.node, "NSString");
        const QString* text = string ? string->get<QString>() : nullptr;
        if (!text)
            refuse(QStringLiteral("An attributed string without its characters"));
        const auto attributes = referenced(entry.node, "NSAttributes");
        if (!attributes) {
            return AttributedText(*text);
        }
        if (const auto* map = attributes->get<TextAttributeMap>()) {
            // With an empty text the single dictionary is dropped, giving a default AttributedText
            // rather than a run of length 0.
            if (text->isEmpty())
                return AttributedText();
            return AttributedText(*text, {TextRun{text->size(), *map}});
        }
        const auto* list = attributes->get<TextAttributeList>();
        plist_t info = plist_dict_get_item(entry.node, "NSAttributeInfo");
        if (!list || !info)
            refuse(QStringLiteral("Attribute runs without their layout"));
        QByteArray layout;
        // The layout may be inline data or a reference to a data object, and `dataObject` accepts
        // NSData too.
        if (plist_get_node_type(info) == PLIST_UID)
            layout = dataObject(uidOf(info));
        else if (plist_get_node_type(info) == PLIST_DATA)
            layout = dataValue(info);
        else
            refuse(QStringLiteral("Attribute runs without their layout"));
        return runs(*text, *list, layout);
    }

private:
    /// One object being built: in range, not already open (a cycle), within depth and count.
    struct Entry
    {
        // Checks run in order: range, cycle, depth, count. The UID joins `m_open` only after all
        // of them pass, so a constructor that throws leaves the set unchanged, and the destructor,
        // which would not run, has nothing to undo. With maximumDepth N, at most N entries can be
        // open at once.
        Entry(ArchiveReader& reader, quint64 uid)
            : reader(reader)
            , uid(uid)
        {
            if (uid >= reader.m_count)
                refuse(QStringLiteral("A reference to no object"));
            if (reader.m_open.contains(uid))
                refuse(QStringLiteral("An object that contains itself"));
            if (reader.m_open.size() >= NotesArchive::maximumDepth)
                refuse(QStringLiteral("Objects nested too deeply"));
            // The counter is raised before the comparison, so the visit after maximumObjects is
            // the one refused.
            if (++reader.m_built > NotesArchive::maximumObjects)
                refuse(QStringLiteral("Too many objects"));
            reader.m_open.insert(uid);
            // The cast cannot truncate because `uid` is below `m_count`, which came from a 32-bit
            // array size.
            node = plist_array_get_item(reader.m_objects, uint32_t(uid));
        }
        ~Entry() { reader.m_open.remove(uid); }
        // Copies are deleted so that exactly one destructor removes the UID from `m_open`.
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        ArchiveReader& reader;
        quint64 uid;
        plist_t node = nullptr;
    };

    static quint64 uidOf(plist_t node)
    {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return uid;
    }

    static QByteArray dataValue(plist_t node)
    {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes, qsizetype(length));
        free(bytes);
        return data;
    }

    // Accepts anything `value` turns into bytes, whether a raw data node or an NSData object. Any
    // other result is refused.
    QByteArray dataObject(quint64 uid)
    {
        const auto item = value(uid);
        const QByteArray* data = item ? item->get<QByteArray>() : nullptr;
        if (!data)
            refuse(QStringLiteral("Expected data"));
        return *data;
    }

    /// The allowed class an object names.
    QString className(plist_t object) const
    {
        plist_t reference = plist_dict_get_item(object, "$class");
        if (!reference || plist_get_node_type(reference) != PLIST_UID)
            refuse(QStringLiteral("An object without a class"));
        const quint64 uid = uidOf(reference);
        plist_t classObject =
            uid < m_count ? plist_array_get_item(m_objects, uint32_t(uid)) : nullptr;
        plist_t name = classObject && plist_get_node_type(classObject) == PLIST_DICT
                           ? plist_dict_get_item(classObject, "$classname")
                           : nullptr;
        if (!name || plist_get_node_type(name) != PLIST_STRING)
            refuse(QStringLiteral("An object without a class"));
        QString text = plistString(name);
        if (!allowedClasses().contains(text))
            refuse(QStringLiteral("A class that notes do not hold: ") + text.left(100));
        return text;
    }

    /// The object a key refers to; none when the key is missing or refers to "$null".
    std::optional<TextAttributeValue> referenced(plist_t object, const char* key)
    {
        plist_t reference = plist_dict_get_item(object, key);
        if (!reference)
            return std::nullopt;
        if (plist_get_node_type(reference) != PLIST_UID)
            refuse(QStringLiteral("Expected an object reference"));
        return value(uidOf(reference));
    }

    // Returns the UIDs unresolved, so callers decide what to build. A missing list, a non-array or
    // any non-UID element is refused.
    QList<quint64> references(plist_t object, const char* key)
    {
        plist_t list = plist_dict_get_item(object, key);
        if (!list || plist_get_node_type(list) != PLIST_ARRAY)
            refuse(QStringLiteral("Expected a list of objects"));
        QList<quint64> uids;
        const uint32_t count = plist_array_get_size(list);
        for (uint32_t i = 0; i < count; ++i) {
            plist_t item = plist_array_get_item(list, i);
            if (plist_get_node_type(item) != PLIST_UID)
                refuse(QStringLiteral("Expected an object reference"));
            uids.append(uidOf(item));
        }
        return uids;
    }

    // Gives no value when the key is missing, null, or refers to a different alternative. A value
    // of the wrong type is ignored rather than refused.
    template<typename T>
    std::optional<T> referencedAs(plist_t object, const char* key)
    {
        const auto item = referenced(object, key);
        if (const T* typed = item ? item->get<T>() : nullptr)
            return *typed;
        return std::nullopt;
    }

    // Accepts a real or an unsigned integer node. The integer passes through qint64 before
    // becoming a double. Any other node type counts as absent.
    static std::optional<double> number(plist_t object, const char* key)
    {
        plist_t node = plist_dict_get_item(object, key);
        if (!node)
            return std::nullopt;
        if (plist_get_node_type(node) == PLIST_REAL) {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        if (plist_get_node_type(node) == PLIST_UINT) {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return double(qint64(value));
        }
        return std::nullopt;
    }

    // Only unsigned integer nodes count, and their value is reinterpreted as signed.
    static std::optional<qint64> integer(plist_t object, const char* key)
    {
        plist_t node = plist_dict_get_item(object, key);
        if (!node || plist_get_node_type(node) != PLIST_UINT)
            return std::nullopt;
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }

    static std::optional<bool> boolean(plist_t object, const char* key)
    {
        plist_t node = plist_dict_get_item(object, key);
        if (!node || plist_get_node_type(node) != PLIST_BOOLEAN)
            return std::nullopt;
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }

    // Parses space-separated numbers up to the first NUL, so "0.2 0.4 0.6" followed by a NUL gives
    // [0.2, 0.4, 0.6]. Empty parts from repeated spaces are skipped. One unparsable part makes the
    // whole list absent.
    static std::optional<QList<double>> components(plist_t object, const char* key)
    {
        plist_t node = plist_dict_get_item(object, key);
        if (!node || plist_get_node_type(node) != PLIST_DATA)
            return std::nullopt;
        QByteArray text = dataValue(node);
        if (const qsizetype end = text.indexOf('\0'); end >= 0)
            text.truncate(end);
        QList<double> values;
        for (const QByteArray& part : text.split(' ')) {
            if (part.isEmpty())
                continue;
            bool ok = false;
            values.append(part.toDouble(&ok));
            if (!ok)
                return std::nullopt;
        }
        return values;
    }

    // Turns an object of an allowed class into its attribute value. The attributed string and cell
    // classes are not handled here, so they are refused as values.
    TextAttributeValue object(plist_t node, const QString& name)
    {
        if (name == nsString || name == nsMutableString) {
            plist_t text = plist_dict_get_item(node, "NS.string");
            if (!text || plist_get_node_type(text) != PLIST_STRING)
                refuse(QStringLiteral("A string without its characters"));
            return plistString(text);
        }
        if (name == nsData || name == nsMutableData) {
            plist_t data = plist_dict_get_item(node, "NS.data");
            if (!data || plist_get_node_type(data) != PLIST_DATA)
                refuse(QStringLiteral("Data without its bytes"));
            return dataValue(data);
        }
        if (name == nsArray || name == nsMutableArray) {
            TextAttributeList list;
            // Null elements are dropped, so the list can be shorter than `NS.objects`.
            for (const quint64 uid : references(node, "NS.objects")) {
                if (auto item = value(uid))
                    list.append(std::move(*item));
            }
            return list;
        }
        if (name == nsDictionary || name == nsMutableDictionary) {
            const QList<quint64> keys = references(node, "NS.keys");
            const QList<quint64> values = references(node, "NS.objects");
            // Keys and objects are paired by position, so the two lists must be the same length.
            if (keys.size() != values.size())
                refuse(QStringLiteral("A dictionary with unmatched keys"));
            TextAttributeMap map;
            for (qsizetype i = 0; i < keys.size(); ++i) {
                const auto key = value(keys[i]);
                const QString* text = key ? key->get<QString>() : nullptr;
                if (!text)
                    refuse(QStringLiteral("A dictionary key that is not a text"));
                // A key whose value is null is left out of the map.
                if (auto item = value(values[i]))
                    map.insert(*text, std::move(*item));
            }
            return map;
        }
        if (name == nsUrl) {
            // Only a missing or null base is accepted, so the address is taken as it stands from
            // `NS.relative`.
            if (referenced(node, "NS.base"))
                refuse(QStringLiteral("A relative address"));
            return TextLink{referencedAs<QString>(node, "NS.relative").value_or(QString())};
        }
        if (name == nsFont) {
            return TextFont{referencedAs<QString>(node, "NSName").value_or(QString()),
                            number(node, "NSSize").value_or(0),
                            integer(node, "NSfFlags").value_or(16)};
        }
        if (name == nsColor)
            return color(node);
        if (name == nsParagraphStyle || name == nsMutableParagraphStyle)
            return paragraphStyle(node);
        if (name == nsTextList) {
            return TextList{referencedAs<QString>(node, "NSMarkerFormat").value_or(QString()),
                            integer(node, "NSOptions").value_or(0)};
        }
        if (name == nsTextAttachment)
            return attachment(node);
        refuse(QStringLiteral("A ") + name + QStringLiteral(" where a value belongs"));
    }

    // The branch is chosen by which components are present, not by the stored colour space. RGB
    // needs at least three numbers and defaults alpha to 1. White copies its single grey value
    // into all three channels. With neither, only the catalog and colour names are read.
    TextColor color(plist_t node)
    {
        TextColor color;
        color.colorSpace = integer(node, "NSColorSpace").value_or(TextColor::calibratedRgb);
        if (const auto rgb = components(node, "NSRGB"); rgb && rgb->size() >= 3) {
            color.red = rgb->at(0);
            color.green = rgb->at(1);
            color.blue = rgb->at(2);
            color.alpha = rgb->value(3, 1);
        } else if (const auto white = components(node, "NSWhite"); white && !white->isEmpty()) {
            color.red = color.green = color.blue = white->at(0);
            color.alpha = white->value(1, 1);
        } else {
            color.catalogName = referencedAs<QString>(node, "NSCatalogName").value_or(QString());
            color.colorName = referencedAs<QString>(node, "NSColorName").value_or(QString());
        }
        return color;
    }

    // Absent numeric keys become 0 rather than the type's defaults. Elements of `NSTextLists` that
    // are not text lists are skipped.
    ParagraphStyle paragraphStyle(plist_t node)
    {
        ParagraphStyle style;
        style.alignment = integer(node, "NSAlignment").value_or(style.alignment);
        for (const ParagraphNumber& entry : paragraphNumbers)
            style.*entry.member = number(node, entry.key).value_or(0);
        style.allowsTighteningForTruncation =
            boolean(node, "NSAllowsTighteningForTruncation").value_or(false);
        if (const auto lists = referencedAs<TextAttributeList>(node, "NSTextLists")) {
            for (const TextAttributeValue& list : *lists) {
                if (const auto* textList = list.get<TextList>())
                    style.textLists.append(*textList);
            }
        }
        return style;
    }

    // A missing, non-reference or null `NSCell` gives an attachment without a cell. Otherwise the
    // cell is visited through Entry, so it counts toward the limits, and only the two cell classes
    // are accepted.
    TextAttachment attachment(plist_t node)
    {
        plist_t reference = plist_dict_get_item(node, "NSCell");
        if (!reference || plist_get_node_type(reference) != PLIST_UID || uidOf(reference) == 0)
            return TextAttachment{};
        const Entry entry(*this, uidOf(reference));
        if (plist_get_node_type(entry.node) != PLIST_DICT)
            refuse(QStringLiteral("An attachment cell that is no object"));
        const QString name = className(entry.node);
        if (name == textAttachmentCell) {
            return TextAttachment{
                TextAttachmentCell{referencedAs<QString>(entry.node, "text").value_or(QString()),
                                   integer(entry.node, "textTag").value_or(0),
                                   referencedAs<TextFont>(entry.node, "textFont")}};
        }
        if (name == todoAttachmentCell) {
            return TextAttachment{
                TodoAttachmentCell{boolean(entry.node, "checked").value_or(false),
                                   referencedAs<TextColor>(entry.node, "color"),
                                   referencedAs<TextFont>(entry.node, "textFont")}};
        }
        refuse(QStringLiteral("An attachment cell of another class"));
    }

    // Reads (length, index) varint pairs until the layout ends. Each run must fit within the
    // characters not yet covered and point at a dictionary, and the runs together must cover the
    // text exactly. For example, 10 characters with layout 05 00 03 01 02 00 over two dictionaries
    // give runs (5,d0),(3,d1),(2,d0).
    static AttributedText runs(const QString& text, const TextAttributeList& dictionaries,
                               const QByteArray& layout)
    {
        QList<TextRun> runs;
        qsizetype at = 0;
        qsizetype covered = 0;
        const auto next = [&]() -> quint64 {
            quint64 value = 0;
            // Up to ten bytes, the most a 64-bit value needs. A continuation bit on the tenth byte
            // is refused.
            for (int shift = 0; shift < 64; shift += 7) {
                if (at >= layout.size())
                    refuse(QStringLiteral("Attribute runs cut short"));
                const quint8 byte = quint8(layout[at++]);
                value |= quint64(byte & 0x7F) << shift;
                if (!(byte & 0x80))
                    return value;
            }
            refuse(QStringLiteral("An attribute run too long"));
        };
        while (at < layout.size()) {
            const quint64 length = next();
            const quint64 index = next();
            // `covered` never exceeds the text size, so the subtraction cannot go negative.
            if (length > quint64(text.size() - covered) || index >= quint64(dictionaries.size()))
                refuse(QStringLiteral("Attribute runs that do not fit the text"));
            const auto* attributes = dictionaries[qsizetype(index)].get<TextAttributeMap>();
            if (!attributes)
                refuse(QStringLiteral("Attributes that are no dictionary"));
            // Zero-length runs are still checked for a valid dictionary, but they add no run.
            if (length == 0)
                continue;
            runs.append(TextRun{qsizetype(length), *attributes});
            covered += qsizetype(length);
        }
        if (covered != text.size())
            refuse(QStringLiteral("Attribute runs that do not cover the text"));
        return AttributedText(text, runs);
    }

    // Borrowed from the parsed tree that `decode` owns for the reader's whole life.
    plist_t m_objects;
    quint64 m_count;
    // UIDs of the objects currently being built, used to detect cycles and measure depth.
    QSet<quint64> m_open;
    // Entries created during this read, including repeat visits of the same object.
    qint64 m_built = 0;
};

} // namespace

// Text whose runs do not match its characters is refused before anything is written, with the same
// message the decoder uses. The result is either the archive bytes or the writer's error.
std::expected<QByteArray, QString> NotesArchive::encode(const AttributedText& text)
{
    if (!text.isValid())
        return std::unexpected(QStringLiteral("Attribute runs that do not cover the text"));
    ArchiveWriter writer;
    const quint64 root = writer.attributedString(text);
    return writer.finish(root);
}

// The result is an error text, a successful empty value when the root is not an attributed string,
// or the decoded text. The bounds check runs before libplist parses anything.
std::expected<std::optional<AttributedText>, QString> NotesArchive::decode(const QByteArray& bytes)
{
    if (auto checked = BinaryPlistBounds::check(bytes); !checked)
        return std::unexpected(checked.error());
    plist_t parsed = nullptr;
    // `parsed` stays null when parsing fails. The unique_ptr then frees the tree, if any, on every
    // return path.
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &parsed);
    const PlistPointer root(parsed);
    const auto notArchive = [] { return std::unexpected(QStringLiteral("Not a keyed archive")); };
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return notArchive();
    plist_t archiver = plist_dict_get_item(root.get(), "$archiver");
    plist_t objects = plist_dict_get_item(root.get(), "$objects");
    plist_t top = plist_dict_get_item(root.get(), "$top");
    // The top level must name the keyed archiver and hold an object array and a `$top` dictionary.
    // Otherwise the input is reported as not being a keyed archive.
    if (!archiver || plist_get_node_type(archiver) != PLIST_STRING ||
        plistString(archiver) != QLatin1StringView("NSKeyedArchiver") || !objects ||
        plist_get_node_type(objects) != PLIST_ARRAY || !top ||
        plist_get_node_type(top) != PLIST_DICT)
        return notArchive();
    plist_t rootReference = plist_dict_get_item(top, "$0");
    if (!rootReference || plist_get_node_type(rootReference) != PLIST_UID)
        return notArchive();
    uint64_t rootUid = 0;
    plist_get_uid_val(rootReference, &rootUid);
    // Every refusal from the reader is turned into an error here. The reader is created inside the
    // `try` and reads from the tree that `root` keeps alive.
    try {
        ArchiveReader reader(objects);
        return reader.attributedString(rootUid);
    } catch (const Refusal& refusal) {
        return std::unexpected(refusal.reason);
    }
}

} // namespace Brannox
