#pragma once

// The kinds are stored among a window's keys: the window's background names them too.
#include "Brannox/Foundation/BackgroundSource.h"
