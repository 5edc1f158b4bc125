/*
 * Turns expression text into a Subexpression tree. For each nesting level, parseUntilDelimiter
 * reads tokens into a flat operand stack. It marks each operator symbol prefix, postfix or infix
 * by the whitespace around it, and it attaches calls and subscripts straight onto the preceding
 * operand. reduceOperandStack then joins the stack by precedence. Parentheses and argument lists
 * recurse with nesting + 1, up to maxNesting. parseWhole catches every ExpressionError and returns
 * it as an error node inside the ParsedExpression.
 */
#include "Brannox/Calculator/ExpressionParser.h"

#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "Brannox/Calculator/OperatorPrecedence.h"

namespace Brannox {

namespace {

using Kind = ExpressionSymbol::Kind;
using Tokenizer = ExpressionTokenizer;

// A symbol node with no arguments: the form the stack uses for an operator that has not yet met
// its operands.
Subexpression bareOperator(Kind kind, const std::string& name)
{
    return Subexpression::symbol(ExpressionSymbol(kind, name));
}

bool isOperatorKind(Kind kind)
{
    return kind == Kind::infix || kind == Kind::prefix || kind == Kind::postfix;
}

/// A literal, a symbol node with arguments, or a call or subscript (even without arguments):
/// what "(" calls and "[" subscripts as a computed value.
bool isComputedOperand(const Subexpression& node)
{
    // A bare variable is excluded: "(" after it makes a named function call instead.
    return node.isLiteral() || (node.isSymbol() && (!node.arguments().empty() ||
                                                    node.symbol().kind() == Kind::function ||
                                                    node.symbol().kind() == Kind::array));
}

} // namespace

/// The operand stack as a gap buffer: the reduction rewrites it where it stands, now near the
/// front (a long sum), now near the back (a chain of signs), so both ends must be cheap.
/// Elements before the gap are in m_front in order, those after it in m_back reversed.
class ExpressionParser::OperandStack
{
public:
    size_t size() const { return m_front.size() + m_back.size(); }
    bool empty() const { return size() == 0; }
    Subexpression& operator[](size_t i)
    {
        // Indices past the gap count backward from the end of m_back: with 2 in m_front and 3 in
        // m_back, index 2 is m_back[2], the first element after the gap.
        return i < m_front.size() ? m_front[i] : m_back[m_back.size() - 1 - (i - m_front.size())];
    }
    Subexpression& front() { return (*this)[0]; }
    // m_back is reversed, so its first element is the stack's last; callers check empty() before
    // calling.
    Subexpression& back() { return m_back.empty() ? m_front.back() : m_back.front(); }
    void push_back(Subexpression node)
    {
        moveGap(size());
        m_front.push_back(std::move(node));
    }
    void insert(size_t at, Subexpression node)
    {
        // Moving the gap to `at` and appending to m_front puts the node at index `at`, shifting
        // later ones up by one.
        moveGap(at);
        m_front.push_back(std::move(node));
    }
    void erase(size_t at, size_t count)
    {
        // With the gap after the range, the range is the tail of m_front, so shrinking m_front
        // removes indices at .. at + count - 1.
        moveGap(at + count);
        m_front.resize(m_front.size() - count);
    }

private:
    // Costs one move per element crossed, so repeated edits at nearly the same index stay cheap;
    // `at` must not exceed size().
    void moveGap(size_t at)
    {
        while (m_front.size() > at) {
            m_back.push_back(std::move(m_front.back()));
            m_front.pop_back();
        }
        while (m_front.size() < at) {
            m_front.push_back(std::move(m_back.back()));
            m_back.pop_back();
        }
    }

    std::vector<Subexpression> m_front;
    std::vector<Subexpression> m_back;
};

ExpressionError ExpressionParser::nestingError()
{
    return ExpressionError::message("Expression nested too deeply");
}

Subexpression ExpressionParser::parseUntilDelimiter(ScalarStream& stream,
                                                    const std::vector<std::u32string>& delimiters,
                                                    size_t nesting)
{
    // The depth check comes before any recursion, so deep parentheses raise an error instead of
    // exhausting the call stack.
    if (nesting > maxNesting)
        throw nestingError();
    OperandStack stack;
    Tokenizer::skipWhitespace(stream);
    // Both flags start true: a leading identifier is an operand, and the start counts as
    // whitespace, so "-x" at the front reads as prefix.
    bool afterOperator = true;
    bool spaceBefore = true;
    while (!Tokenizer::isAtDelimiter(stream, delimiters)) {
        std::optional<Subexpression> token = Tokenizer::nextToken(stream);
        if (!token)
            break;
        // Decides fixity together with spaceBefore: "a -b" gives prefix, "a- b" postfix, "a - b"
        // or "a-b" infix.
        const bool spaceAfter = Tokenizer::skipWhitespace(stream) || stream.atEnd();

        if (token->isSymbolOfKind(Kind::variable)) {
            if (afterOperator) {
                stack.push_back(std::move(*token));
                afterOperator = false;
            } else {
                // An identifier after an operand is a word operator ("a and b").
                stack.push_back(bareOperator(Kind::infix, token->symbol().name()));
                afterOperator = true;
            }
            spaceBefore = spaceAfter;
            continue;
        }
        // Any other non-symbol token is an operand; an error node among them is thrown once
        // reduction reaches it.
        if (!token->isSymbol()) {
            stack.push_back(std::move(*token));
            afterOperator = false;
            spaceBefore = spaceAfter;
            continue;
        }

        const std::string& name = token->symbol().name();
        if (name == "(") {
            Subexpression* callee = stack.empty() ? nullptr : &stack.back();
            // "f(1, 2)" turns the variable f into a function symbol of exactly 2 arguments.
            if (callee && callee->isSymbolOfKind(Kind::variable)) {
                auto arguments = parseArguments(stream, ')', nesting);
                const auto count = int64_t(arguments.size());
                *callee = Subexpression::symbol(
                    ExpressionSymbol::function(callee->symbol().name(),
                                               ExpressionArity::exactly(count)),
                    std::move(arguments));
            } else if (callee && isComputedOperand(*callee)) {
                // A computed value called again becomes the first argument of an infix "()" node:
                // "f(1)(2)" gives "()" over f(1) and 2.
                auto arguments = parseArguments(stream, ')', nesting);
                arguments.insert(arguments.begin(), *callee);
                *callee =
                    Subexpression::symbol(ExpressionSymbol::infix("()"), std::move(arguments));
            } else {
                // Otherwise "(" only groups: the inside is parsed one level deeper and ")" must
                // follow.
                stack.push_back(parseUntilDelimiter(stream, {U")"}, nesting + 1));
                if (!stream.skip(')'))
                    throw ExpressionError::missingDelimiter(")");
            }
            afterOperator = false;
            spaceBefore = Tokenizer::skipWhitespace(stream);
        } else if (name == "[") {
            auto arguments = parseArguments(stream, ']', nesting);
            Subexpression* target = stack.empty() ? nullptr : &stack.back();
            // With nothing, or an operator, before it, "[...]" is a list: "[1, 2, 3]" becomes
            // function "[]" of exactly 3 arguments.
            if (!target || target->isError() || target->isBareOperator()) {
                const auto count = int64_t(arguments.size());
                stack.push_back(Subexpression::symbol(
                    ExpressionSymbol::function("[]", ExpressionArity::exactly(count)),
                    std::move(arguments)));
            } else if (target->isSymbolOfKind(Kind::variable)) {
                // A named array takes exactly one index, so "a[1, 2]" throws an arity mismatch
                // naming array a.
                if (arguments.size() != 1)
                    throw ExpressionError::arityMismatch(
                        ExpressionSymbol::array(target->symbol().name()));
                *target = Subexpression::symbol(ExpressionSymbol::array(target->symbol().name()),
                                                std::move(arguments));
            } else {
                // Any other operand is subscripted through an infix "[]" node holding the target,
                // then the index.
                if (arguments.size() != 1)
                    throw ExpressionError::arityMismatch(ExpressionSymbol::infix("[]"));
                arguments.insert(arguments.begin(), *target);
                *target =
                    Subexpression::symbol(ExpressionSymbol::infix("[]"), std::move(arguments));
            }
            afterOperator = false;
            spaceBefore = Tokenizer::skipWhitespace(stream);
        } else if (name == ",") {
            // An infix operator directly before a comma turns postfix so it applies to the operand
            // before it: in "x%, y" the "%" applies to x.
            if (!stack.empty() && stack.back().isBareOperator() &&
                stack.back().symbol().kind() == Kind::infix)
                stack.back() = bareOperator(Kind::postfix, stack.back().symbol().name());
            // The comma is an ordinary infix operator that reduction joins like the others.
            stack.push_back(bareOperator(Kind::infix, ","));
            afterOperator = true;
            // The whitespace after the comma is already consumed, so the next token counts as
            // having none before it.
            spaceBefore = Tokenizer::skipWhitespace(stream);
        } else {
            if (!spaceBefore && spaceAfter) {
                stack.push_back(bareOperator(Kind::postfix, name));
                spaceBefore = true;
            } else if (spaceBefore && !spaceAfter) {
                stack.push_back(bareOperator(Kind::prefix, name));
                spaceBefore = false;
            } else {
                stack.push_back(bareOperator(Kind::infix, name));
                spaceBefore = spaceAfter;
            }
            afterOperator = true;
        }
    }

    // The loop stopped away from a delimiter because the tokenizer read nothing; the run of
    // non-whitespace there is reported, with the position reset to its start.
    if (!Tokenizer::isAtDelimiter(stream, delimiters)) {
        const size_t start = stream.position();
        if (const auto run = Tokenizer::scanNonWhitespace(stream)) {
            stream.setPosition(start);
            throw ExpressionError::unexpectedToken(*run);
        }
    }
    reduceOperandStack(stack);
    // Nothing parsed raises the empty-expression error, which parseArguments catches to detect an
    // empty argument.
    if (stack.empty())
        throw ExpressionError::emptyExpression();
    const Subexpression& first = stack.front();
    // Only the first element is returned; an error or an operator left without operands there is
    // thrown instead.
    if (first.isError())
        throw first.error();
    if (first.isBareOperator())
        throw ExpressionError::unexpectedToken(first.description());
    return first;
}

std::vector<Subexpression> ExpressionParser::parseArguments(ScalarStream& stream, char32_t closing,
                                                            size_t nesting)
{
    std::vector<Subexpression> arguments;
    // "f()" gives zero arguments without parsing anything.
    if (!stream.nextIs(closing)) {
        const std::vector<std::u32string> delimiters{U",", std::u32string(1, closing)};
        for (;;) {
            try {
                arguments.push_back(parseUntilDelimiter(stream, delimiters, nesting + 1));
            } catch (const ExpressionError& error) {
                // Only the empty-expression error is handled here; every other error propagates
                // unchanged.
                if (error.kind() != ExpressionError::Kind::unexpectedToken || !error.text().empty())
                    throw;
                // An empty argument at end of input falls through to the missing-delimiter error
                // below.
                if (stream.atEnd())
                    break;
                // An empty argument elsewhere, as in "f(1,)" or "f(1,,2)", reports the character
                // found there, "," or ")", as the unexpected token.
                const char32_t next = stream.peek();
                stream.advance();
                throw ExpressionError::unexpectedToken(
                    ScalarStream::encode(std::u32string(1, next)));
            }
            // Without a comma the list ends, and the closing delimiter must come next.
            if (!stream.skip(','))
                break;
        }
    }
    if (!stream.skip(closing))
        throw ExpressionError::missingDelimiter(ScalarStream::encode(std::u32string(1, closing)));
    return arguments;
}

void ExpressionParser::reduceOperandStack(OperandStack& stack)
{
    // The reduction walks the stack from index 0, and after every join walks it again from 0.
    // One step at index i reads only stack[i .. i + 3] and whether i + 4 is inside, so a new
    // walk repeats the old one through every index it visited more than four below the
    // rewritten one: it resumes at the last of those instead. Restarting at 0 made a chain of
    // signs or of "=" quadratic. The walk is one loop, so long expressions need no deep stack.
    std::vector<size_t> visited;
    // Discards every visited index whose step read the rewritten position, meaning any v with v +
    // 4 >= at.
    auto rewritten = [&visited](size_t at) {
        while (!visited.empty() && visited.back() + 4 >= at)
            visited.pop_back();
    };
    // Example: visited [0, 2, 4, 6, 8, 10] and a join at 10 pops 10, 8 and 6, and the walk resumes
    // at 4; with nothing left it resumes at 0.
    auto restart = [&visited, &rewritten](size_t at) -> size_t {
        rewritten(at);
        if (visited.empty())
            return 0;
        const size_t resume = visited.back();
        visited.pop_back();
        return resume;
    };

    size_t i = 0;
    for (;;) {
        // Done once fewer than two elements remain from i.
        if (i + 1 >= stack.size())
            return;
        visited.push_back(i);
        const Subexpression& lhs = stack[i];
        if (lhs.isError())
            throw lhs.error();
        if (lhs.isBareOperator()) {
            const Subexpression& rhs = stack[i + 1];
            if (rhs.isError())
                throw rhs.error();
            // Two operators in a row: step right so the inner one binds first, so "- - a" becomes
            // -(-a).
            if (rhs.isBareOperator()) {
                i = i + 1;
                continue;
            }
            // An operator followed by an operand becomes a prefix node on it.
            stack[i] = Subexpression::symbol(ExpressionSymbol::prefix(lhs.symbol().name()), {rhs});
            stack.erase(i + 1, 1);
            i = restart(i);
            continue;
        }
        const Subexpression& op = stack[i + 1];
        if (op.isError())
            throw op.error();
        if (!op.isBareOperator()) {
            if (lhs.isSymbolOfKind(Kind::postfix) && !lhs.arguments().empty()) {
                // "a% b": the postfix operator was an infix one after all.
                const std::string name = lhs.symbol().name();
                Subexpression operand = lhs.arguments().front();
                stack[i] = std::move(operand);
                stack.insert(i + 1, bareOperator(Kind::infix, name));
                // Same i again, so the restored operand is re-examined with the new infix operator
                // after it.
                rewritten(i);
                continue;
            }
            // Two operands with no operator between them: the second is reported.
            throw ExpressionError::unexpectedToken(op.description());
        }
        // An operator at the end, or one marked postfix, applies to the operand before it: "a!"
        // becomes postfix ! over a.
        if (i + 2 >= stack.size() || op.symbol().kind() == Kind::postfix) {
            stack[i] = Subexpression::symbol(ExpressionSymbol::postfix(op.symbol().name()), {lhs});
            stack.erase(i + 1, 1);
            i = restart(i);
            continue;
        }
        const Subexpression& rhs = stack[i + 2];
        if (rhs.isError())
            throw rhs.error();
        if (rhs.isBareOperator()) {
            const std::string& opName = op.symbol().name();
            // Operand, operator, operator: a prefix third is skipped to so it takes its operand
            // first.
            if (rhs.symbol().kind() == Kind::prefix) {
                i = i + 2;
            } else if (opName == "+" || opName == "/" || opName == "*") {
                // After "+", "/" or "*" the next operator turns prefix: "a*-b" becomes a * (-b).
                stack[i + 2] = bareOperator(Kind::prefix, rhs.symbol().name());
                rewritten(i + 2);
                i = i + 2;
            } else {
                // After any other operator the first turns postfix: in "a%+b", "%" applies to a,
                // and a% + b follows.
                stack[i + 1] = bareOperator(Kind::postfix, opName);
                rewritten(i + 1);
            }
            continue;
        }
        // When another element follows rhs, op joins now only if it takes precedence over that
        // operator and an operand follows it; otherwise the walk moves to rhs. So in "a + b!" the
        // trailing "!" reaches b first.
        if (i + 3 < stack.size()) {
            const Subexpression& next = stack[i + 3];
            const bool joinFirst =
                next.isSymbol() && isOperatorKind(next.symbol().kind()) && i + 4 < stack.size() &&
                OperatorPrecedence::operatorTakesPrecedence(op.symbol().name(),
                                                            next.symbol().name());
            if (!joinFirst) {
                i = i + 2;
                continue;
            }
        }
        Subexpression joined;
        // When the left side is an already joined two-argument "?" node, ":" merges into one
        // three-argument "?:" node over condition, first and second value, instead of nesting.
        if (op.symbol().name() == ":" && lhs.isSymbolOfKind(Kind::infix) &&
            lhs.symbol().name() == "?" && lhs.arguments().size() == 2) {
            joined = Subexpression::symbol(ExpressionSymbol::infix("?:"),
                                           {lhs.arguments()[0], lhs.arguments()[1], rhs});
        } else {
            joined = Subexpression::symbol(ExpressionSymbol::infix(op.symbol().name()), {lhs, rhs});
        }
        stack[i] = std::move(joined);
        // The join consumes op and rhs, leaving the new node at i.
        stack.erase(i + 1, 2);
        i = restart(i);
    }
}

ParsedExpression ExpressionParser::parseWhole(ScalarStream& stream,
                                              const std::vector<std::u32string>& delimiters)
{
    // Failures come back as an error node, so the caller always gets a ParsedExpression.
    try {
        return ParsedExpression(parseUntilDelimiter(stream, delimiters));
    } catch (const ExpressionError& error) {
        return ParsedExpression(Subexpression::error(error, stream.textFrom(0)));
    }
}

ParsedExpression ExpressionParser::parse(std::string_view text)
{
    ScalarStream stream(text);
    return parseWhole(stream, {});
}

ParsedExpression ExpressionParser::parse(ScalarStream& stream,
                                         const std::vector<std::string>& delimiters)
{
    // Parsing runs on a copy of the remaining input starting at 0, so the caller's stream advances
    // only by what was consumed, added to its own position afterwards.
    ScalarStream copy(std::u32string(stream.remaining()));
    std::vector<std::u32string> scalarDelimiters;
    for (const auto& delimiter : delimiters)
        scalarDelimiters.push_back(ScalarStream::decode(delimiter));
    ParsedExpression parsed = parseWhole(copy, scalarDelimiters);
    stream.setPosition(stream.position() + copy.position());
    return parsed;
}

} // namespace Brannox
