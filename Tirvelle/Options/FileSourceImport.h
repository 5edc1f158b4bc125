#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Tirvelle {

/// Turns a file or folder the user picked into a file source's stored keys. A folder is taken
/// as it is; a file is first copied into the application's picture folder under a new UUID
/// name with the picked file's extension (never its name). The copy runs off the interface
/// thread; a pick made while an earlier one is still copying replaces it.
class FileSourceImport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Where the choosers start: the user's desktop folder.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    using QObject::QObject;

    static QUrl startFolder();
    /// `$XDG_DATA_HOME/<application>/Photos`.
    static QString pictureFolder();
    /// Copies `path` into the picture folder; the copy's path, or none when it failed.
    static std::optional<QString> copyIntoPictureFolder(const QString& path);
    /// The stored keys for a picked path (copied first when it is a file); empty when no
    /// reference could be made.
    static QVariantMap importPath(const QString& path);

    /// Starts an import; `sourceChosen` follows unless a newer pick came first.
    Q_INVOKABLE void choose(const QUrl& url);

Q_SIGNALS:
    void sourceChosen(const QVariantMap& filesSource);

private:
    quint64 m_generation = 0;
};

} // namespace Tirvelle
