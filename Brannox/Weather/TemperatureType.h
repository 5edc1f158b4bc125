#pragma once

// The unit lives beside the text it is shown with, which every kind's views may use.
#include "Brannox/Foundation/TemperatureText.h"
