#pragma once

#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tirvelle::Test {

/// Runs python3 as an independent oracle: the program gets `input` as JSON on its standard
/// input and prints its answer as JSON. Returns none (and a reason in `error`) when python3
/// is missing or fails, which a test must report as a failure, never as a skip.
inline std::optional<QJsonDocument> askPython(const QStringList& arguments,
                                              const QJsonDocument& input, QString* error)
{
    QProcess python;
    python.start(QStringLiteral("python3"), arguments);
    if (!python.waitForStarted(10000)) {
        *error = QStringLiteral("python3 did not start: ") + python.errorString();
        return std::nullopt;
    }
    python.write(input.toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        *error =
            QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError());
        return std::nullopt;
    }
    QJsonParseError parseError;
    QJsonDocument answer = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("python3 answered no JSON: ") + parseError.errorString();
        return std::nullopt;
    }
    return answer;
}

/// The folder of a test's sources, for its oracle scripts.
inline QString testSourceDir(const char* relative)
{
    return qEnvironmentVariable("TIRVELLE_SOURCE_DIR") + u'/' + QString::fromUtf8(relative);
}

} // namespace Tirvelle::Test
