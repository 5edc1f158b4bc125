// Decodes arbitrary bytes as a weather service reply: nothing may crash, and a reply that
// decodes keeps only checked values (every kept date is valid).

#include "Brannox/Weather/WeatherSet.h"

#include <cstdint>
#include <cstdlib>

using namespace Brannox::WeatherKitAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto set = WeatherSet::decode(body);
    if (set) {
        if (set->currentWeather && !set->currentWeather->asOf.isValid())
            std::abort();
        if (set->forecastHourly) {
            for (const HourWeatherConditions& hour : set->forecastHourly->hours) {
                if (!hour.forecastStart.isValid())
                    std::abort();
            }
        }
        if (set->forecastDaily) {
            for (const DayWeatherConditions& day : set->forecastDaily->days) {
                if (!day.forecastStart.isValid() || !day.forecastEnd.isValid())
                    std::abort();
            }
        }
    }
    (void)parseDate(QString::fromUtf8(body));
    return 0;
}
