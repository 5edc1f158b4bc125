/*
 * Builds the arity text for error messages: exactly(2) gives "2 arguments", atLeast(1) "at least 1
 * argument".
 */
#include "Brannox/Calculator/ExpressionArity.h"

namespace Brannox {

std::string ExpressionArity::description() const
{
    std::string text = m_kind == Kind::atLeast ? "at least " : "";
    text += std::to_string(m_count);
    text += " argument";
    if (m_count != 1)
        text += "s";
    return text;
}

} // namespace Brannox
