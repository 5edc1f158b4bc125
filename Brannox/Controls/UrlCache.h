#pragma once

#include <QString>

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace Brannox {

/// The process's one URL cache on disk ($XDG_CACHE_HOME/<application>/url-cache) and the
/// network access that fills it: downloads made through `network()` are stored in `cache()`,
/// and later lookups read from it. Both live on the main thread until the application ends.
class UrlCache
{
public:
    static QNetworkAccessManager& network();
    static QNetworkDiskCache& cache();
    static QString directory();
};

} // namespace Brannox
