#pragma once

#include <QString>

namespace Tirvelle {

/// The error of a fallible operation: the exact text that is logged or shown.
struct Error
{
    QString text;

    bool operator==(const Error&) const = default;
};

} // namespace Tirvelle
