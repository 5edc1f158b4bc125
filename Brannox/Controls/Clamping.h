#pragma once

#include <algorithm>

namespace Brannox {

/// A value kept inside a closed range: every assignment stores the larger of the new value and
/// the lower bound, then the smaller of that and the upper bound.
template<typename Value>
class Clamping
{
public:
    Clamping(Value value, Value lower, Value upper)
        : m_lower(lower)
        , m_upper(upper)
    {
        set(value);
    }

    const Value& value() const { return m_value; }
    operator const Value&() const { return m_value; }
    void set(Value value) { m_value = std::min(std::max(value, m_lower), m_upper); }
    Clamping& operator=(Value value)
    {
        set(value);
        return *this;
    }
    Value lower() const { return m_lower; }
    Value upper() const { return m_upper; }

private:
    Value m_lower;
    Value m_upper;
    Value m_value{};
};

} // namespace Brannox
