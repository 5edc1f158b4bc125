/*
 * Checks the layout of a binary property list before it is parsed. check reads the trailer, bounds
 * the offset table, and then scans each object once through PlistShape, recording its references
 * in the flattened first and children lists. A second pass, a depth-first walk from the top object
 * without recursion, rejects cycles. For each reachable object it finds the node count and depth
 * of its copied-out tree, so a shared subtree is counted once for every reference to it. Every
 * failure carries a message with the same prefix.
 */
#include "Brannox/Notes/BinaryPlistBounds.h"

#include <QList>

#include <algorithm>

namespace Brannox {

namespace {

// The magic "bplist00" takes 8 bytes.
constexpr qint64 headerSize = 8;
// As check reads it: bytes 6 and 7 hold the widths, 8 to 15 the object count, 16 to 23 the top
// object, and 24 to 31 the offset table position.
constexpr qint64 trailerSize = 32;

quint64 bigEndian(const char* bytes, int width)
{
    // Reads bytes most significant first; for example, 0x01 0x02 at width 2 gives 258.
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

/// Offsets and references take as many bytes as they need: libplist writes 3 for a list
/// of more than 64 KiB.
bool isFieldWidth(int width)
{
    // The widths come from single trailer bytes; more than 8 would not fit a quint64.
    return width >= 1 && width <= 8;
}

struct PlistShape
{
    const QByteArray& data;
    qint64 offsetTable = 0;
    int refWidth = 0;
    qint64 objects = 0;
    /// Each object's references, flattened: children[first[i]] .. children[first[i + 1]].
    QList<qint64> first;
    QList<qint64> children;

    // Uses the same prefix as the lambda in check.
    std::unexpected<QString> fail(const char* what) const
    {
        return std::unexpected(QStringLiteral("Not a usable property list: ") +
                               QLatin1StringView(what));
    }

    /// The count of a variable-size object whose marker is at `at`; moves `at` past it.
    std::expected<quint64, QString> count(qint64& at, int info) const
    {
        // An info below 0xF is the count itself. 0xF means an integer object follows, whose marker
        // 0x1n holds 2^n bytes; for example, 0x11 holds 2 bytes.
        if (info != 0xF)
            return quint64(info);
        if (at >= offsetTable)
            return fail("count outside the objects");
        const quint8 marker = quint8(data[at]);
        const int width = 1 << (marker & 0xF);
        // Integer markers from 0x14 up would give widths of 16 or more and are rejected.
        if ((marker & 0xF0) != 0x10 || width > 8 || at + 1 + width > offsetTable)
            return fail("bad count");
        const quint64 value = bigEndian(data.constData() + at + 1, width);
        at += 1 + width;
        return value;
    }

    std::expected<void, QString> scanObject(qint64 index)
    {
        // Added before any check, even for values without references, so first[i] lines up with
        // object i and such objects get an empty range.
        first.append(children.size());
        // objectOffset gives -1 for an offset past the table, which the next test catches.
        const qint64 entry = objectOffset(index);
        if (entry < headerSize || entry >= offsetTable)
            return fail("object offset outside the objects");
        qint64 at = entry + 1;
        const quint8 marker = quint8(data[entry]);
        const int type = marker >> 4;
        const int info = marker & 0xF;
        // The bytes left between the end of the marker and the offset table.
        const qint64 room = offsetTable - at;
        switch (type) {
        case 0x0:
            // The accepted simple values are null (0), false (8), true (9) and fill (F).
            if (info != 0x0 && info != 0x8 && info != 0x9 && info != 0xF)
                return fail("bad simple value");
            return {};
        case 0x1:
            // Integers take 2^info bytes, from 1 to 16.
            if (info > 4 || (qint64(1) << info) > room)
                return fail("bad integer");
            return {};
        case 0x2:
            // Reals take 4 or 8 bytes.
            if ((info != 2 && info != 3) || (qint64(1) << info) > room)
                return fail("bad real");
            return {};
        case 0x3:
            if (info != 3 || 8 > room)
                return fail("bad date");
            return {};
        case 0x8:
            // Type 0x8 holds info + 1 bytes.
            if (info + 1 > room)
                return fail("bad reference");
            return {};
        case 0x4:
        case 0x5:
        case 0x6: {
            const auto n = count(at, info);
            if (!n)
                return std::unexpected(n.error());
            // Types 0x4 and 0x5 use one byte per unit; 0x6 uses two per UTF-16 unit.
            const quint64 unit = type == 0x6 ? 2 : 1;
            // Dividing the room instead of multiplying the count keeps a huge count from
            // overflowing.
            if (*n > quint64(offsetTable - at) / unit)
                return fail("length past the objects");
            // libplist hands texts out as C strings and aborts on one with a NUL inside.
            if (type == 0x5 && QByteArrayView(data.constData() + at, qsizetype(*n)).contains('\0'))
                return fail("a text with a NUL character");
            if (type == 0x6) {
                for (quint64 i = 0; i < *n; ++i) {
                    // A UTF-16 NUL is a unit whose two bytes are both zero.
                    if (data[at + qint64(2 * i)] == 0 && data[at + qint64(2 * i) + 1] == 0)
                        return fail("a text with a NUL character");
                }
            }
            return {};
        }
        case 0xA:
        case 0xC:
        case 0xD: {
            const auto n = count(at, info);
            if (!n)
                return std::unexpected(n.error());
            // Type 0xD holds a key reference and a value reference for each entry, which makes two
            // per entry.
            const quint64 refs = type == 0xD ? 2 : 1;
            // For example, a 0xD object with a count of 3 and refWidth 2 needs 12 bytes before the
            // table.
            if (*n > quint64(offsetTable - at) / (refs * quint64(refWidth)))
                return fail("references past the objects");
            const qint64 total = qint64(*n * refs);
            for (qint64 i = 0; i < total; ++i) {
                const quint64 ref = bigEndian(data.constData() + at + i * refWidth, refWidth);
                // A reference has to name an existing object index.
                if (ref >= quint64(objects))
                    return fail("reference to no object");
                children.append(qint64(ref));
            }
            return {};
        }
        default:
            return fail("unknown object type");
        }
    }

    // Set by check from the trailer before any scan.
    int offsetWidth = 0;
    qint64 objectOffset(qint64 index) const
    {
        const quint64 offset =
            bigEndian(data.constData() + offsetTable + index * offsetWidth, offsetWidth);
        // An offset equal to the table start passes here; scanObject rejects it.
        return offset > quint64(offsetTable) ? -1 : qint64(offset);
    }
};

} // namespace

std::expected<void, QString> BinaryPlistBounds::check(const QByteArray& data, const Limits& limits)
{
    const auto fail = [](const char* what) {
        return std::unexpected(QStringLiteral("Not a usable property list: ") +
                               QLatin1StringView(what));
    };
    const qint64 size = data.size();
    // The size limit is tested before anything is read.
    if (size > limits.maximumBytes)
        return fail("too large");
    // The data must hold the header, the trailer and at least one object byte.
    if (size < headerSize + trailerSize + 1 || !data.startsWith("bplist00"))
        return fail("no binary property list");
    const char* trailer = data.constData() + size - trailerSize;
    PlistShape shape{data};
    shape.offsetWidth = quint8(trailer[6]);
    shape.refWidth = quint8(trailer[7]);
    const quint64 objects = bigEndian(trailer + 8, 8);
    const quint64 top = bigEndian(trailer + 16, 8);
    const quint64 offsetTable = bigEndian(trailer + 24, 8);
    if (!isFieldWidth(shape.offsetWidth) || !isFieldWidth(shape.refWidth))
        return fail("bad trailer");
    // The top object has to be a valid index.
    if (objects < 1 || objects > quint64(limits.maximumObjects) || top >= objects)
        return fail("bad object count");
    // The table must start after the header, and its objects times offsetWidth bytes must fit
    // before the trailer.
    if (offsetTable < quint64(headerSize) || offsetTable > quint64(size - trailerSize) ||
        objects * quint64(shape.offsetWidth) > quint64(size - trailerSize) - offsetTable)
        return fail("offset table outside the data");
    shape.objects = qint64(objects);
    shape.offsetTable = qint64(offsetTable);
    // Room for one start per object plus the end marker added after the scan.
    shape.first.reserve(qsizetype(objects) + 1);
    for (qint64 i = 0; i < shape.objects; ++i) {
        if (auto scanned = shape.scanObject(i); !scanned)
            return scanned;
    }
    // The end marker gives first[i + 1] for the last object too.
    shape.first.append(shape.children.size());

    // Depth-first from the top without recursion: the tree size and depth of every object,
    // once each; an object met again while it is open contains itself.
    enum State : quint8
    {
        unseen,
        open,
        done,
    };
    // Objects that the top never reaches stay unseen and are never measured.
    QList<quint8> state(shape.objects, unseen);
    QList<qint64> nodes(shape.objects, 0);
    QList<int> depth(shape.objects, 0);
    struct Frame
    {
        qint64 object;
        qint64 next;
    };
    QList<Frame> stack;
    // next is the position in children of the next reference to follow.
    stack.append({qint64(top), shape.first[qint64(top)]});
    state[qint64(top)] = open;
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        const qint64 end = shape.first[frame.object + 1];
        if (frame.next < end) {
            const qint64 child = shape.children[frame.next++];
            // An open child is still on the stack, which means a cycle.
            if (state[child] == open)
                return fail("an object contains itself");
            // Finished children are not pushed again; their stored totals are reused for every
            // reference.
            if (state[child] == unseen) {
                // The stack size is the current depth, so the limit is tested before a push.
                if (stack.size() >= limits.maximumDepth)
                    return fail("nested too deeply");
                state[child] = open;
                stack.append({child, shape.first[child]});
            }
            continue;
        }
        // All children are done at this point, so the object's totals can be added up.
        qint64 total = 1;
        int deepest = 0;
        for (qint64 i = shape.first[frame.object]; i < end; ++i) {
            const qint64 child = shape.children[i];
            // Capped at maximumNodes + 1 to avoid overflow. For example, two references to a child
            // of 600000 nodes give 1200001, which is capped to 1048577 and fails.
            total = std::min(total + nodes[child], limits.maximumNodes + 1);
            deepest = std::max(deepest, depth[child]);
        }
        if (total > limits.maximumNodes)
            return fail("too many objects once expanded");
        // Depth counts from the leaves, and a leaf has depth 1.
        if (deepest + 1 > limits.maximumDepth)
            return fail("nested too deeply");
        nodes[frame.object] = total;
        depth[frame.object] = deepest + 1;
        state[frame.object] = done;
        stack.removeLast();
    }
    return {};
}

} // namespace Brannox
