#pragma once

#include "tests/Support/Python.h"
#include "tests/Support/PythonOracle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tirvelle::Test {

/// The object graph python3's plistlib reads from a keyed archive (`archive_graph.py`): its
/// frame, the root's class and "string", the runs and every attribute value.
inline QJsonObject pythonGraph(const QByteArray& archive)
{
    QFile script(testSourceDir("tests/Brannox/Notes/archive_graph.py"));
    if (!script.open(QIODevice::ReadOnly))
        qFatal("archive_graph.py is missing");
    const QString output = runPython(QString::fromUtf8(script.readAll()), {}, archive);
    const QJsonDocument document = QJsonDocument::fromJson(output.toUtf8());
    if (!document.isObject())
        qWarning().noquote() << output;
    return document.object();
}

/// A keyed archive of an attributed string without attributes, as python3's plistlib writes
/// it: a note's content from another writer.
inline QByteArray pythonArchive(const QString& text)
{
    const QString script = QStringLiteral(
        "import json, plistlib, sys\n"
        "UID = plistlib.UID\n"
        "def cls(name):\n"
        "    return {'$classname': name, '$classes': [name, 'NSObject']}\n"
        "objects = ['$null',\n"
        "           {'NSString': UID(2), 'NSAttributes': UID(3), '$class': UID(5)},\n"
        "           json.loads(sys.stdin.buffer.read())[0],\n"
        "           {'NS.keys': [], 'NS.objects': [], '$class': UID(4)},\n"
        "           cls('NSDictionary'), cls('NSAttributedString')]\n"
        "archive = {'$version': 100000, '$archiver': 'NSKeyedArchiver',\n"
        "           '$top': {'$0': UID(1)}, '$objects': objects}\n"
        "sys.stdout.write(plistlib.dumps(archive, fmt=plistlib.FMT_BINARY).hex())\n");
    const QString hex =
        runPython(script, {}, QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    if (hex.startsWith(QStringLiteral("python3 failed")))
        qFatal("%s", qPrintable(hex));
    return QByteArray::fromHex(hex.toLatin1());
}

} // namespace Tirvelle::Test
