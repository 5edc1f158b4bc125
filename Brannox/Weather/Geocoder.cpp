/*
 * Keeps the process-wide geocoder as an unowned pointer that setShared swaps and shared reads.
 */
#include "Brannox/Weather/Geocoder.h"

#include "Brannox/Foundation/MissingBackend.h"

namespace Brannox {

namespace {
Geocoder* installedGeocoder = nullptr;
} // namespace

Geocoder::~Geocoder()
{
    // A geocoder destroyed while installed uninstalls itself, so shared() then stops at the
    // missing-backend check rather than return a dangling reference.
    if (installedGeocoder == this)
        installedGeocoder = nullptr;
}

Geocoder& Geocoder::shared()
{
    if (!installedGeocoder)
        missingBackend("Geocoder::shared()", "Geocoder::setShared()");
    return *installedGeocoder;
}

Geocoder* Geocoder::setShared(Geocoder* geocoder)
{
    return std::exchange(installedGeocoder, geocoder);
}

} // namespace Brannox
