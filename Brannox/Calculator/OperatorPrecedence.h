#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Brannox {

/// How tightly operators bind, shared by the parser and the printer. Operators not in the
/// table bind at level 0 and group to the left, like "+".
class OperatorPrecedence
{
public:
    struct Level
    {
        int64_t precedence;
        bool rightAssociative;
    };

    static const std::unordered_map<std::string, Level>& operatorPrecedenceTable();
    /// Whether `left` binds before `right` in "a left b right c".
    static bool operatorTakesPrecedence(const std::string& left, const std::string& right);
};

} // namespace Brannox
