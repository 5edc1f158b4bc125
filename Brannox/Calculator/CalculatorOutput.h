#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Brannox {

/// The calculator's two lines: the operation as keyed in and its live value. Each key edits the
/// operation by fixed rules, then the whole text is evaluated again with the expression engine;
/// nothing is stored.
class CalculatorOutput
{
public:
    CalculatorOutput() = default;

    const QString& resultLabel() const { return m_resultLabel; }
    void setResultLabel(QString text) { m_resultLabel = std::move(text); }
    const QString& operationLabel() const { return m_operationLabel; }
    void setOperationLabel(QString text) { m_operationLabel = std::move(text); }

    /// Result "0", empty operation.
    void clear();
    /// Result "0"; the operation stays.
    void resetResult();
    /// Applies one key: "x" clears, "±" turns the sign of the whole text, "⌫" removes the last
    /// character, "=" moves the result up; operators and separators only where they make sense;
    /// anything else is appended. Then evaluates, except after "x".
    void setOperation(const QString& operation);

    /// The text the engine evaluates for an operation line, and the result line's text of a value.
    static QString expressionText(const QString& operation);
    static QString formatted(double value);

    /// Both lines under "resultLabel" and "operationLabel".
    QJsonObject toJson() const;
    /// None when either key is missing or not a text.
    static std::optional<CalculatorOutput> fromJson(const QJsonObject& object);

    bool operator==(const CalculatorOutput&) const = default;

private:
    /// False when the text did not evaluate; the result line then keeps its text.
    bool calculate();

    QString m_resultLabel = QStringLiteral("0");
    QString m_operationLabel;
};

} // namespace Brannox
