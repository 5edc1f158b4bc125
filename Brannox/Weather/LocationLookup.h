#pragma once

#include "Brannox/Weather/Location.h"

#include <functional>

class QObject;

namespace Brannox {

class LocationManager;

/// One lookup of the user's place at a time for a widget without one of its own: a widget asks
/// at every check, and a lookup still under way takes the next asks. The answer goes to `found`
/// only while `owner` lives; the lookup is a member of its owner.
class LocationLookup
{
public:
    void start(LocationManager& manager, QObject* owner,
               std::function<void(const Location&)> found);

private:
    bool m_pending = false;
};

} // namespace Brannox
