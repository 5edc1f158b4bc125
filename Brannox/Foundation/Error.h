#pragma once

#include <QString>

namespace Brannox {

/// The error of a fallible operation of the framework and the application: the exact text
/// that is logged or shown.
struct Error
{
    QString text;

    friend bool operator==(const Error&, const Error&) = default;
};

} // namespace Brannox
