#pragma once

#include "Brannox/Calculator/SymbolTable.h"

namespace Brannox {

/// The two fixed symbol tables: arithmetic and mathematical functions, and comparisons and
/// logic. Built once, on first use, from any thread. Called with fewer values than their
/// symbol takes (only possible from outside binding), the functions throw an arity error.
class StandardSymbols
{
public:
    static const SymbolTable& mathSymbols();
    static const SymbolTable& boolSymbols();
};

} // namespace Brannox
