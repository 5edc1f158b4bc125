list(APPEND BRANNOX_SOURCES
    Calculator/CalculatorKinds.cpp
    Calculator/CalculatorOutput.h Calculator/CalculatorOutput.cpp
    Calculator/CalculatorWidget.h Calculator/CalculatorWidget.cpp
    Calculator/CalculatorWidgetDisplay.h Calculator/CalculatorWidgetDisplay.cpp
    Calculator/CalculatorWidgetKeyMonitor.h Calculator/CalculatorWidgetKeyMonitor.cpp
    Calculator/Expression.h Calculator/Expression.cpp
    Calculator/ExpressionArity.h Calculator/ExpressionArity.cpp
    Calculator/ExpressionBinder.h Calculator/ExpressionBinder.cpp
    Calculator/ExpressionError.h Calculator/ExpressionError.cpp
    Calculator/ExpressionOptions.h
    Calculator/ExpressionParseCache.h Calculator/ExpressionParseCache.cpp
    Calculator/ExpressionParser.h Calculator/ExpressionParser.cpp
    Calculator/ExpressionPrinter.h Calculator/ExpressionPrinter.cpp
    Calculator/ExpressionSymbol.h Calculator/ExpressionSymbol.cpp
    Calculator/ExpressionTokenizer.h Calculator/ExpressionTokenizer.cpp
    Calculator/OperatorPrecedence.h Calculator/OperatorPrecedence.cpp
    Calculator/ParsedExpression.h
    Calculator/ScalarStream.h Calculator/ScalarStream.cpp
    Calculator/StandardSymbols.h Calculator/StandardSymbols.cpp
    Calculator/Subexpression.h Calculator/Subexpression.cpp
    Calculator/SymbolTable.h Calculator/SymbolTable.cpp
)
list(APPEND BRANNOX_QML_FILES
    Calculator/CalculatorWidgetView.qml
    Calculator/CalculatorButtonStyle.qml
)
