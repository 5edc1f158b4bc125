/*
 * Builds photo items through named constructors that differ only in the origin case, with builtIn
 * also setting its flag. Items compare by origin, by image identity and by that flag.
 */
#include "Brannox/Media/PhotoItem.h"

namespace Brannox {

PhotoItem::PhotoItem(const QImage& image, std::variant<QUrl, MediaAsset, QByteArray> origin)
    : m_image(image)
    , m_origin(std::move(origin))
{}

PhotoItem PhotoItem::file(const QImage& image, const QUrl& url)
{
    return PhotoItem(image, url);
}

PhotoItem PhotoItem::asset(const QImage& image, const MediaAsset& asset)
{
    return PhotoItem(image, asset);
}

PhotoItem PhotoItem::data(const QImage& image, const QByteArray& bytes)
{
    return PhotoItem(image, bytes);
}

PhotoItem PhotoItem::builtIn(const QImage& image, const QByteArray& bytes)
{
    // Uses the same origin case as data(), so kind() reports data for both; only m_isBuiltIn tells
    // them apart.
    PhotoItem item(image, bytes);
    item.m_isBuiltIn = true;
    return item;
}

PhotoItem PhotoItem::withImage(const QImage& image) const
{
    PhotoItem item = *this;
    // The new image has its own cacheKey, so the copy no longer compares equal to the item it came
    // from.
    item.m_image = image;
    return item;
}

bool operator==(const PhotoItem& a, const PhotoItem& b)
{
    // An image is the same object when it shares its data: the cache key says so.
    return a.m_origin == b.m_origin && a.m_image.cacheKey() == b.m_image.cacheKey() &&
           a.m_isBuiltIn == b.m_isBuiltIn;
}

} // namespace Brannox
