/*
 * Builds binary property list bytes by hand for tests that need exact or malformed input.
 * PlistBytes keeps an ordered list of encoded objects whose indices are the references other
 * objects use. It encodes markers, integers, UIDs, strings, arrays and dictionaries from raw
 * references without checking them, and build lays out the header, the objects, an offset table
 * and the trailer. KeyedArchiveBytes sits on top and records which plist objects are entries of
 * $objects, so a UID is a position in that list, not a plist index; its build adds the $objects
 * array, $top and the archive dictionary last.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtEndian>

namespace Tirvelle::Test {

/// Writes binary property lists object by object, hostile ones included: references may point
/// anywhere, counts may lie. `build` lays the objects out with 8-byte offsets.
class PlistBytes
{
public:
    // The byte width of every reference written by array and dict, also recorded in the trailer.
    explicit PlistBytes(int refWidth = 4)
        : m_refWidth(refWidth)
    {}

    // Returns the new object's index, which is the reference other objects use for it.
    int add(const QByteArray& object)
    {
        m_objects.append(object);
        return int(m_objects.size() - 1);
    }
    /// Reserves an index, filled later with `set` (for cycles and chains).
    int reserve() { return add({}); }
    // Not bounds-checked; index comes from add or reserve.
    void set(int index, const QByteArray& object) { m_objects[index] = object; }
    int size() const { return int(m_objects.size()); }

    // The type goes in the high nibble and the count in the low one when the count is below 15;
    // otherwise the low nibble is 0xF and an eight-byte integer object holding the count follows.
    // For example, marker(0x5, 3) is the single byte 0x53, and marker(0xA, 20) is 0xAF, 0x13, then
    // 20 in eight bytes.
    static QByteArray marker(int type, quint64 count)
    {
        QByteArray bytes;
        if (count < 15) {
            bytes.append(char((type << 4) | int(count)));
        } else {
            bytes.append(char((type << 4) | 0xF));
            bytes.append(char(0x13));
            bytes.append(bigEndian(count, 8));
        }
        return bytes;
    }
    // Fills from the last byte backwards, so bigEndian(0x0102, 4) is 00 00 01 02; bytes above
    // width are dropped.
    static QByteArray bigEndian(quint64 value, int width)
    {
        QByteArray bytes(width, '\0');
        for (int i = width - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    }
    static QByteArray ascii(const QByteArray& text)
    {
        return marker(0x5, quint64(text.size())) + text;
    }
    // Always the eight-byte form, whatever the value; a negative value is written as its
    // two's-complement bits.
    static QByteArray integer(qint64 value)
    {
        return QByteArray(1, char(0x13)) + bigEndian(quint64(value), 8);
    }
    static QByteArray uid(quint32 value) { return QByteArray(1, char(0x83)) + bigEndian(value, 4); }
    // The count comes from refs, but each reference is written as given, so it may point anywhere.
    QByteArray array(const QList<int>& refs) const
    {
        QByteArray bytes = marker(0xA, quint64(refs.size()));
        for (const int ref : refs)
            bytes += bigEndian(quint64(ref), m_refWidth);
        return bytes;
    }
    // Writes keys.size() as the count, then every key reference, then every value reference; the
    // two lists are not checked to have the same length.
    QByteArray dict(const QList<int>& keys, const QList<int>& values) const
    {
        QByteArray bytes = marker(0xD, quint64(keys.size()));
        for (const int ref : keys)
            bytes += bigEndian(quint64(ref), m_refWidth);
        for (const int ref : values)
            bytes += bigEndian(quint64(ref), m_refWidth);
        return bytes;
    }
    /// A dictionary with text keys added as objects of their own.
    int addDict(const QList<std::pair<QByteArray, int>>& entries)
    {
        // The dictionary is reserved first, so it gets a lower index than its key strings.
        const int index = reserve();
        QList<int> keys, values;
        for (const auto& [key, value] : entries) {
            keys.append(add(ascii(key)));
            values.append(value);
        }
        set(index, dict(keys, values));
        return index;
    }

    QByteArray build(int top) const
    {
        // Each object's offset is recorded as it is appended after the eight-byte header, so the
        // first object sits at 8.
        QByteArray data("bplist00");
        QList<quint64> offsets;
        for (const QByteArray& object : m_objects) {
            offsets.append(quint64(data.size()));
            data += object;
        }
        // The offset table starts right after the last object.
        const quint64 table = quint64(data.size());
        for (const quint64 offset : offsets)
            data += bigEndian(offset, 8);
        // A 32-byte trailer: six zero bytes, offset width 8, the reference width, then the object
        // count, the top index and the table offset as eight-byte values.
        data += QByteArray(6, '\0');
        data += char(8);
        data += char(m_refWidth);
        data += bigEndian(quint64(m_objects.size()), 8);
        data += bigEndian(quint64(top), 8);
        data += bigEndian(table, 8);
        return data;
    }

private:
    int m_refWidth;
    QList<QByteArray> m_objects;
};

/// A keyed archive laid out by hand: "$objects" holds whatever the test adds through `object`
/// (UIDs count from 0, "$null" first), "$0" names `root`.
class KeyedArchiveBytes
{
public:
    // The $null string is added first, so it is UID 0.
    KeyedArchiveBytes() { object(PlistBytes::ascii("$null")); }

    /// Adds an entry of "$objects"; its UID.
    int object(const QByteArray& bytes)
    {
        // m_entries maps each UID to the plist index of its object.
        m_entries.append(m_plist.add(bytes));
        return int(m_entries.size() - 1);
    }
    int reserveObject()
    {
        m_entries.append(m_plist.reserve());
        return int(m_entries.size() - 1);
    }
    /// An object with keys: values are UIDs (`uidValues`) or plist objects (`inline`).
    void setObject(int uid, const QList<std::pair<QByteArray, QByteArray>>& inlineEntries)
    {
        // Each key and each value becomes a plist object of its own, referenced from the
        // dictionary written into the reserved slot.
        QList<int> keys, values;
        for (const auto& [key, value] : inlineEntries) {
            keys.append(m_plist.add(PlistBytes::ascii(key)));
            values.append(m_plist.add(value));
        }
        m_plist.set(m_entries[uid], m_plist.dict(keys, values));
    }
    int addObject(const QList<std::pair<QByteArray, QByteArray>>& inlineEntries)
    {
        const int uid = reserveObject();
        setObject(uid, inlineEntries);
        return uid;
    }
    // Adds a class dictionary whose $classes is a one-name array and whose $classname is the name,
    // each string added separately; returns its UID.
    int classObject(const QByteArray& name)
    {
        const int names = m_plist.add(m_plist.array({m_plist.add(PlistBytes::ascii(name))}));
        const int uid = reserveObject();
        const int classesKey = m_plist.add(PlistBytes::ascii("$classes"));
        const int nameKey = m_plist.add(PlistBytes::ascii("$classname"));
        m_plist.set(m_entries[uid], m_plist.dict({classesKey, nameKey},
                                                 {names, m_plist.add(PlistBytes::ascii(name))}));
        return uid;
    }
    /// A plist array of UIDs, for NS.objects and NS.keys.
    QByteArray uidArray(const QList<int>& uids)
    {
        // Each UID becomes its own plist object, so the array can reference it.
        QList<int> refs;
        for (const int uid : uids)
            refs.append(m_plist.add(PlistBytes::uid(quint32(uid))));
        return m_plist.array(refs);
    }

    QByteArray build(int root)
    {
        // The $objects array references the entries in UID order; each call to build adds these
        // objects again.
        const int objects = m_plist.add(m_plist.array(m_entries));
        const int top = m_plist.addDict({{"$0", m_plist.add(PlistBytes::uid(quint32(root)))}});
        const int archive =
            m_plist.addDict({{"$version", m_plist.add(PlistBytes::integer(100000))},
                             {"$archiver", m_plist.add(PlistBytes::ascii("NSKeyedArchiver"))},
                             {"$top", top},
                             {"$objects", objects}});
        // The archive dictionary becomes the plist's top object.
        return m_plist.build(archive);
    }

private:
    PlistBytes m_plist;
    QList<int> m_entries;
};

} // namespace Tirvelle::Test
