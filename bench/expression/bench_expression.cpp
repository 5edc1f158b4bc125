// Parse + evaluate throughput of the expression engine over a file of expressions, one per
// line: uncached (parse, bind, fold, evaluate each time), cached (what the calculator does at
// every key: cache lookup, bind, fold, evaluate) and, when built with it, libmuparser
// (set the expression and evaluate; then evaluate the parsed expression again).
// Prints one JSON object; bench/expression/run.py adds python3 and the ratios.
//   bench_expression FILE [SECONDS_PER_MODE]

#include "Brannox/Calculator/Expression.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if TIRVELLE_HAVE_MUPARSER
#include <muParser.h>
#endif

using namespace Brannox;
using Clock = std::chrono::steady_clock;

namespace {

volatile double sink;

/// Expressions per second: whole passes over the list until `seconds` have gone by.
double throughput(const std::vector<std::string>& texts, double seconds,
                  const std::function<double(size_t)>& run)
{
    size_t done = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        double sum = 0;
        for (size_t i = 0; i < texts.size(); ++i)
            sum += run(i);
        sink = sum;
        done += texts.size();
        elapsed = Clock::now() - start;
    } while (elapsed.count() < seconds);
    return double(done) / elapsed.count();
}

/// Seconds to parse (uncached), bind and evaluate one text.
double secondsFor(const std::string& text)
{
    const auto start = Clock::now();
    try {
        sink = Expression(Expression::parse(text, false)).evaluate();
    } catch (...) {
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

double guarded(const std::function<double()>& evaluate)
{
    try {
        return evaluate();
    } catch (...) {
        return 0;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_expression FILE [SECONDS_PER_MODE]\n");
        return 2;
    }
    std::vector<std::string> texts;
    std::ifstream file(argv[1]);
    for (std::string line; std::getline(file, line);)
        texts.push_back(line);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;

    const double uncached = throughput(texts, seconds, [&](size_t i) {
        return guarded([&] { return Expression(Expression::parse(texts[i], false)).evaluate(); });
    });
    Expression::clearCache();
    const double cached = throughput(texts, seconds, [&](size_t i) {
        return guarded([&] { return Expression(texts[i]).evaluate(); });
    });
    std::vector<Expression> bound;
    for (const auto& text : texts)
        bound.emplace_back(text);
    const double evaluateOnly = throughput(
        texts, seconds, [&](size_t i) { return guarded([&] { return bound[i].evaluate(); }); });

    std::printf("{\"expressions\": %zu, \"engine_uncached\": %.0f, \"engine_cached\": %.0f, "
                "\"engine_evaluate_only\": %.0f",
                texts.size(), uncached, cached, evaluateOnly);
    // Long chains at two lengths: linear work takes about twice the time for twice the length.
    for (const int length : {50000, 100000}) {
        std::printf(", \"signs_%d_s\": %.4f, \"assignments_%d_s\": %.4f, \"sum_%d_s\": %.4f",
                    length, secondsFor(repeated("- ", length) + "1"), length,
                    secondsFor(repeated("a = ", length) + "1"), length,
                    secondsFor(repeated("1 + ", length) + "1"));
    }
#if TIRVELLE_HAVE_MUPARSER
    mu::Parser parser;
    const double muUncached = throughput(texts, seconds, [&](size_t i) {
        return guarded([&] {
            parser.SetExpr(texts[i]);
            return parser.Eval();
        });
    });
    std::vector<std::unique_ptr<mu::Parser>> parsers;
    for (const auto& text : texts) {
        parsers.push_back(std::make_unique<mu::Parser>());
        parsers.back()->SetExpr(text);
    }
    const double muEvaluateOnly = throughput(
        texts, seconds, [&](size_t i) { return guarded([&] { return parsers[i]->Eval(); }); });
    std::printf(", \"muparser_uncached\": %.0f, \"muparser_evaluate_only\": %.0f", muUncached,
                muEvaluateOnly);
#endif
    std::printf("}\n");
    return 0;
}
