#pragma once

#include <QtGlobal>

#include <atomic>

namespace Brannox {

/// Picks items in turn: `next()` hands out 0, 1, 2, ... with the read and the increment in one
/// atomic step, so two callers never get the same number. Sources share one between copies.
class Counter
{
public:
    qint64 value() const { return m_value.load(); }
    void increment() { m_value.fetch_add(1); }
    /// The current value, and the counter moves on.
    qint64 next() { return m_value.fetch_add(1); }

private:
    std::atomic<qint64> m_value = 0;
};

} // namespace Brannox
