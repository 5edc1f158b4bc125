/*
 * Lazily builds one network access manager, owned by the application object, whose cache is a disk
 * cache in directory(); cache() casts the manager's cache back to that type, which holds because
 * makeNetwork installs it.
 */
#include "Brannox/Controls/UrlCache.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QStandardPaths>

namespace Brannox {

namespace {

QNetworkAccessManager* makeNetwork()
{
    auto* network = new QNetworkAccessManager(QCoreApplication::instance());
    auto* cache = new QNetworkDiskCache(network);
    cache->setCacheDirectory(UrlCache::directory());
    network->setCache(cache);
    return network;
}

} // namespace

QNetworkAccessManager& UrlCache::network()
{
    // A QPointer clears itself when the manager is destroyed, so the next call builds a new
    // manager.
    static QPointer<QNetworkAccessManager> network;
    if (!network)
        network = makeNetwork();
    return *network;
}

QNetworkDiskCache& UrlCache::cache()
{
    return *static_cast<QNetworkDiskCache*>(network().cache());
}

QString UrlCache::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/url-cache");
}

} // namespace Brannox
