/*
 * Imports a picked path into a file source's stored keys off the interface thread. choose runs
 * importPath on the Qt Concurrent pool, and a watcher brings the map back to this object.
 * importPath copies a plain file into the picture folder, then builds the FilesSource from the
 * resulting path. A generation counter lets only the newest pick emit sourceChosen.
 */
#include "Tirvelle/Options/FileSourceImport.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Media/FilesSource.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace Tirvelle {

QUrl FileSourceImport::startFolder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString FileSourceImport::pictureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/Photos");
}

std::optional<QString> FileSourceImport::copyIntoPictureFolder(const QString& path)
{
    const QString folder = pictureFolder();
    QDir().mkpath(folder);
    // Only a plain extension is kept: nothing of the picked name reaches the new path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    // For "a.tar.gz" the suffix is "gz"; one with other characters or longer than 16 is dropped
    // and the copy gets the bare UUID name.
    const QString suffix = QFileInfo(path).suffix();
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (plain.match(suffix).hasMatch())
        name += QLatin1Char('.') + suffix;
    const QString copy = folder + QLatin1Char('/') + name;
    // QFile::copy can leave a cut copy on a full disk and call it done: only a whole one counts.
    if (!QFile::copy(path, copy) || QFileInfo(copy).size() != QFileInfo(path).size()) {
        QFile::remove(copy);
        return std::nullopt;
    }
    return copy;
}

QVariantMap FileSourceImport::importPath(const QString& path)
{
    QString chosen = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(chosen).isDir()) {
        // When the copy fails, the picked file itself is referenced, so the import can still
        // succeed.
        if (const auto copy = copyIntoPictureFolder(chosen))
            chosen = *copy;
        else
            Brannox::Sherlog::error(QStringLiteral("Could not copy the picked file into the "
                                                   "picture folder; the file itself is used"));
    }
    const Brannox::FilesSource source = Brannox::FilesSource::fromPath(chosen);
    // An empty bookmark yields an empty map, which choose treats as no result.
    if (source.bookmark.isEmpty())
        return {};
    return source.components();
}

void FileSourceImport::choose(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    // Each pick bumps the counter; an older copy finishing later sees a different value and emits
    // nothing.
    const quint64 generation = ++m_generation;
    auto* watcher = new QFutureWatcher<QVariantMap>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // deleteLater defers the deletion, so the result can still be read below.
        watcher->deleteLater();
        const QVariantMap components = watcher->result();
        if (generation == m_generation && !components.isEmpty())
            Q_EMIT sourceChosen(components);
    });
    watcher->setFuture(QtConcurrent::run(&FileSourceImport::importPath, url.toLocalFile()));
}

} // namespace Tirvelle
