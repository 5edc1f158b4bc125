#include "Brannox/Weather/Geocoder.h"

#include "Brannox/Foundation/MissingBackend.h"

namespace Brannox {

namespace {
Geocoder* installed = nullptr;
} // namespace

Geocoder::~Geocoder()
{
    if (installed == this)
        installed = nullptr;
}

Geocoder& Geocoder::shared()
{
    if (!installed)
        missingBackend("Geocoder::shared()", "Geocoder::setShared()");
    return *installed;
}

Geocoder* Geocoder::setShared(Geocoder* geocoder)
{
    return std::exchange(installed, geocoder);
}

} // namespace Brannox
