/*
 * Holds a fixed table from operator names to precedence level and associativity, and compares two
 * operators by it. Names missing from the table, such as "+" and "-", count as level 0 and
 * left-associative, which places them between the "*" level and the ".." level.
 */
#include "Brannox/Calculator/OperatorPrecedence.h"

#include <initializer_list>

namespace Brannox {

const std::unordered_map<std::string, OperatorPrecedence::Level>&
OperatorPrecedence::operatorPrecedenceTable()
{
    // Built once, on the first call.
    static const std::unordered_map<std::string, Level> table = [] {
        std::unordered_map<std::string, Level> levels;
        auto add = [&](std::initializer_list<const char*> names, int64_t precedence,
                       bool rightAssociative) {
            for (const char* name : names)
                levels.emplace(name, Level{precedence, rightAssociative});
        };
        add({"[]"}, 100, false);
        add({"<<", ">>", ">>>"}, 2, false);
        add({"*", "/", "%", "&"}, 1, false);
        add({"..", "...", "..<"}, -1, false);
        add({"is", "as", "isa"}, -2, false);
        add({"??", "?:"}, -3, false);
        add({"<", "<=", ">=", ">", "==", "!=", "<>", "===", "!==", "lt", "le", "lte", "gt", "ge",
             "gte", "eq", "ne"},
            -4, true);
        add({"&&", "and"}, -5, false);
        add({"||", "or"}, -6, false);
        add({"?", ":"}, -7, false);
        add({"=", "*=", "/=", "%=", "+=", "-=", "<<=", ">>=", "&=", "^=", "|=", ":="}, -8, true);
        add({","}, -100, false);
        return levels;
    }();
    return table;
}

// True when left binds at least as tightly as right: it has a higher level, or the same level
// without right associativity. "*" against "+" is level 1 over 0, so true; "=" against "=" is the
// same level and right-associative, so false.
bool OperatorPrecedence::operatorTakesPrecedence(const std::string& left, const std::string& right)
{
    const auto& table = operatorPrecedenceTable();
    const auto leftLevel = table.find(left);
    const auto rightLevel = table.find(right);
    const Level l = leftLevel == table.end() ? Level{0, false} : leftLevel->second;
    const Level r = rightLevel == table.end() ? Level{0, false} : rightLevel->second;
    if (l.precedence != r.precedence)
        return l.precedence > r.precedence;
    return !l.rightAssociative;
}

} // namespace Brannox
