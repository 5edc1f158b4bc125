#include "Tirvelle/Options/PhotoPickerModel.h"

#include "Brannox/Media/LibraryManager.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace Tirvelle {

using Brannox::LibraryAsset;

void PhotoPickerModel::setVideo(bool video)
{
    if (video == m_isVideo)
        return;
    m_isVideo = video;
    Q_EMIT itemsChanged();
}

QVariantList PhotoPickerModel::items() const
{
    const LibraryAsset::Type wanted =
        m_isVideo ? LibraryAsset::Type::video : LibraryAsset::Type::picture;
    QVariantList result;
    for (const LibraryAsset& asset : Brannox::LibraryManager::assets(std::nullopt)) {
        if (asset.type == wanted)
            result.append(asset.asset.url);
    }
    return result;
}

void PhotoPickerModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void PhotoPickerModel::pick(const QUrl& url)
{
    const quint64 generation = ++m_generation;
    if (url.isEmpty() || !url.isLocalFile()) {
        setLoading(false);
        Q_EMIT loaded({});
        return;
    }
    setLoading(true);
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        setLoading(false);
        Q_EMIT loaded(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([path = url.toLocalFile()] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }));
}

} // namespace Tirvelle
