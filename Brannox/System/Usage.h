#pragma once

#include <QString>

namespace Brannox {

/// A share of a resource in use: the whole percentage and the amounts, such as "12GB/16GB".
struct Usage
{
    int value = 0;
    QString description;

    bool operator==(const Usage&) const = default;
};

} // namespace Brannox
