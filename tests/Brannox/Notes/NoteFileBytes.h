#pragma once

#include "tests/Support/Python.h"

#include <QByteArray>
#include <QString>

namespace Tirvelle::Test {

/// The bytes of a python3 expression over `struct`, with two helpers: `r(tag, value, n=None)`
/// packs a record (the length is len(value) unless n is given) and `d(x)` a little-endian
/// double. A note file made by an independent writer.
inline QByteArray pythonNoteFile(const QString& expression)
{
    const QString script =
        QStringLiteral("import struct, sys\n"
                       "def r(t, v, n=None):\n"
                       "    return struct.pack('<qq', t, len(v) if n is None else n) + v\n"
                       "def d(x):\n"
                       "    return struct.pack('<d', x)\n"
                       "sys.stdout.write((%1).hex())\n")
            .arg(expression);
    const QString hex = runPython(script);
    if (hex.startsWith(QStringLiteral("python3 failed")))
        qFatal("%s", qPrintable(hex));
    return QByteArray::fromHex(hex.toLatin1());
}

} // namespace Tirvelle::Test
