/*
 * Holds the calculator's result and operation lines. setOperation edits the operation text by one
 * key, then calculate rewrites it with expressionText into ASCII engine syntax, evaluates it with
 * Expression and puts formatted's text on the result line. The grapheme helpers split text into
 * user-perceived characters, so operator counts, separator counts and backspace work on whole
 * characters. toJson and fromJson keep both lines as they are, without evaluating.
 */
#include "Brannox/Calculator/CalculatorOutput.h"

#include "Brannox/Calculator/Expression.h"
#include "Brannox/Controls/ConsoleOutput.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <charconv>
#include <cmath>
#include <exception>

namespace Brannox {

namespace {

const QLatin1StringView resultKey{"resultLabel"};
const QLatin1StringView operationKey{"operationLabel"};

// Both the typographic signs the keys send and their ASCII forms count; "%" and parentheses do
// not.
bool isOperator(QStringView character)
{
    static const QStringList operators{
        QStringLiteral("×"), QStringLiteral("*"), QStringLiteral("+"), QStringLiteral("−"),
        QStringLiteral("-"), QStringLiteral("÷"), QStringLiteral("/")};
    return operators.contains(character);
}

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

bool isSeparator(QStringView character)
{
    return character == u"." || character == u",";
}

/// The user-perceived characters of a text.
QList<QStringView> characters(const QString& text)
{
    // Each slice is a view into text, so the list is valid only while text lives; "1+2" gives "1",
    // "+", "2".
    QList<QStringView> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.append(QStringView(text).mid(start, end - start));
        start = end;
    }
    return result;
}

QStringView lastCharacter(const QString& text)
{
    // An empty text gives an empty view, so backspace on an empty line chops nothing.
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    return QStringView(text).mid(start);
}

/// Operators that stand between two numbers; a leading "-" is the sign the "±" key put there.
qsizetype operatorCount(const QString& text)
{
    qsizetype count = 0;
    for (const QStringView character : characters(text))
        count += isOperator(character) ? 1 : 0;
    // Example: "-5+3" counts "-" and "+", then drops the leading sign, giving 1.
    if (text.startsWith(u'-'))
        --count;
    return count;
}

qsizetype separatorCount(const QString& text)
{
    qsizetype count = 0;
    for (const QStringView character : characters(text))
        count += isSeparator(character) ? 1 : 0;
    return count;
}

QString appendingSeparator(const QString& operation)
{
    // A separator key right after a separator is ignored: "3." stays "3.".
    if (isSeparator(lastCharacter(operation)))
        return operation;
    // At most one separator per number: numbers are the operators plus one.
    if (operatorCount(operation + u'.') < separatorCount(operation))
        return operation;
    // Examples: "1.5" has no operator and one separator, so it stays; "1.5+2" has one of each, so
    // it becomes "1.5+2.".
    return operation + u'.';
}

} // namespace

void CalculatorOutput::clear()
{
    *this = CalculatorOutput();
}

void CalculatorOutput::resetResult()
{
    m_resultLabel = QStringLiteral("0");
}

void CalculatorOutput::setOperation(const QString& operation)
{
    // Returns before calculate, since clear already set the result to "0".
    if (operation == u"x") {
        clear();
        return;
    }
    // A reference to the member, so each branch reads the text as it was before this key.
    const QString& text = m_operationLabel;
    if (operation == u"±") {
        // Toggles one leading "-" on the whole text: "5+3" becomes "-5+3", and back.
        m_operationLabel = text.startsWith(u'-') ? text.mid(1) : u'-' + text;
    } else if (operation == u"⌫") {
        m_operationLabel.chop(lastCharacter(text).size());
    } else if (operation == u".") {
        m_operationLabel = appendingSeparator(text);
    } else if (isOperator(operation)) {
        // An operator is added only to a non-empty text that does not already end in one, so "5+"
        // then "×" stays "5+".
        if (!text.isEmpty() && !isOperator(lastCharacter(text)))
            m_operationLabel += operation;
    } else if (operation != u"=") {
        m_operationLabel += operation;
    }
    // Every key but "x" evaluates again, "=" included.
    const bool evaluated = calculate();
    // After a failed evaluation the result line is an older text: the input stays.
    if (operation == u"=" && evaluated)
        m_operationLabel = m_resultLabel;
}

QString CalculatorOutput::expressionText(const QString& operation)
{
    QString text = operation;
    // Example: "5×2,5" becomes "5*2.5".
    text.replace(u'×', u'*').replace(u'−', u'-').replace(u'÷', u'/').replace(u',', u'.');
    // "5.+3" is 5.0+3: a separator without digits after it reads as ".0".
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        // Walking backwards means an insertion after i leaves the positions not yet visited in
        // place.
        if (text.at(i) == u'.' && (i + 1 == text.size() || !isDigit(text.at(i + 1))))
            text.insert(i + 1, u'0');
    }
    // A percent sign multiplies by 0.01, and by what follows it when a number or a group does:
    // "5%3" is 5*0.01*3, not 5*0.013.
    QString rewritten;
    rewritten.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'%') {
            rewritten += text.at(i);
            continue;
        }
        // Examples: "50%" gives "50*0.01", and "5%+3" gives "5*0.01+3".
        rewritten += u"*0.01";
        if (i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (isDigit(next) || next == u'.' || next == u'(')
                rewritten += u'*';
        }
    }
    // A trailing operator gets a neutral operand, so the live result shows the text so far: "5×"
    // evaluates "5*1" and "5+" evaluates "5+0", both 5.
    if (rewritten.endsWith(u'.'))
        rewritten += u'0';
    else if (rewritten.endsWith(u'*') || rewritten.endsWith(u'/'))
        rewritten += u'1';
    else if (rewritten.endsWith(u'+') || rewritten.endsWith(u'-'))
        rewritten += u'0';
    return rewritten;
}

QString CalculatorOutput::formatted(double value)
{
    // Whole values of the signed 64-bit range as integers; 2^63 itself is outside, and the cast
    // of anything outside is undefined.
    constexpr double limit = 9223372036854775808.0;
    // NaN and infinities fail the fmod test, since fmod of either gives NaN; 8.0 gives "8" and
    // -0.0 gives "0".
    if (std::fmod(value, 1.0) == 0 && value == std::trunc(value) && value >= -limit &&
        value < limit)
        return QString::number(qint64(value));
    // Two decimals with "." whatever the process's numeric locale; never "-nan".
    if (std::isnan(value))
        return QStringLiteral("nan");
    // The largest finite double has 309 integer digits; with a sign, the point and two decimals it
    // needs 313 characters, within 400.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc())
        return QStringLiteral("nan");
    return QString::fromLatin1(buffer, end - buffer);
}

bool CalculatorOutput::calculate()
{
    const QString text = expressionText(m_operationLabel);
    if (text.isEmpty()) {
        m_resultLabel = QStringLiteral("0");
        return true;
    }
    try {
        // The text constructor goes through the shared parse cache; parse errors and unknown
        // symbols are thrown only here, by evaluate.
        const double value = Expression(text.toStdString()).evaluate();
        m_resultLabel = formatted(value);
        return true;
    } catch (const ExpressionError& error) {
        // what() would end at a NUL.
        ConsoleOutput::printLine(QString::fromStdString(error.description()));
        return false;
    } catch (const std::exception& error) {
        ConsoleOutput::printLine(QString::fromUtf8(error.what()));
        return false;
    }
}

QJsonObject CalculatorOutput::toJson() const
{
    return QJsonObject{{resultKey, m_resultLabel}, {operationKey, m_operationLabel}};
}

std::optional<CalculatorOutput> CalculatorOutput::fromJson(const QJsonObject& object)
{
    const QJsonValue result = object.value(resultKey);
    const QJsonValue operation = object.value(operationKey);
    if (!result.isString() || !operation.isString())
        return std::nullopt;
    CalculatorOutput output;
    // Stored texts are taken as they are; nothing is evaluated again.
    output.m_resultLabel = result.toString();
    output.m_operationLabel = operation.toString();
    return output;
}

} // namespace Brannox
