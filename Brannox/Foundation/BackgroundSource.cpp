/*
 * Holds one process-wide decoder behind a read-write lock. `setDecoder` swaps it in under the
 * write lock, and `decode` copies it under the read lock.
 */
#include "Brannox/Foundation/BackgroundSource.h"

#include <QReadWriteLock>

namespace Brannox {

namespace {

struct BackgroundDecoder
{
    QReadWriteLock lock;
    BackgroundSource::Decoder decoder;
};

BackgroundDecoder& backgroundDecoder()
{
    static BackgroundDecoder instance;
    return instance;
}

} // namespace

BackgroundSource::~BackgroundSource() = default;

BackgroundSource::Decoder BackgroundSource::setDecoder(Decoder decoder)
{
    QWriteLocker locker(&backgroundDecoder().lock);
    std::swap(backgroundDecoder().decoder, decoder);
    return decoder;
}

BackgroundSourcePointer BackgroundSource::decode(const Components& components)
{
    Decoder decoder;
    {
        QReadLocker locker(&backgroundDecoder().lock);
        // The copy is called after the lock is released, so a slow decode does not hold up
        // `setDecoder`.
        decoder = backgroundDecoder().decoder;
    }
    return decoder ? decoder(components) : nullptr;
}

} // namespace Brannox
