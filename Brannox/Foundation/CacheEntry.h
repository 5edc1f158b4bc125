#pragma once

#include <QDateTime>

namespace Brannox {

/// A cached value and the moment from which it is stale. The holder sets the deadline and
/// decides what a stale entry means; caches keep running work (a QFuture) in it so that
/// concurrent readers share it.
template<typename Value>
struct CacheEntry
{
    QDateTime deadline;
    Value value;
};

} // namespace Brannox
