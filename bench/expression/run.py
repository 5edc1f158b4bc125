#!/usr/bin/env python3
"""Expression engine throughput beside python3's eval and libmuparser, over the same generated
expressions (the grammar all three share: numbers, + - * /, unary minus, parentheses, sqrt,
sin, cos, abs, min, max). Prints expressions per second and the engine's ratio to each.

    bench/expression/run.py [BUILD_DIR] [COUNT] [SECONDS_PER_MODE]
"""
import json
import math
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BUILD = Path(sys.argv[1] if len(sys.argv) > 1 else
             Path(__file__).resolve().parents[2] / "build/bench")
COUNT = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 2.0
NAMESPACE = {"__builtins__": {}, "sqrt": lambda x: math.sqrt(abs(x)), "sin": math.sin,
             "cos": math.cos, "abs": abs, "min": min, "max": max}


def generate(rng, depth):
    if depth <= 0 or rng.random() < 0.3:
        return rng.choice(["1", "2", "3.5", "0.25", "10", "42", "1e3", "7.125",
                           str(rng.randint(1, 9999))])
    choice = rng.random()
    if choice < 0.6:
        op = rng.choice("+-*/")
        # Denominators stay away from zero so python3 raises nothing.
        right = generate(rng, depth - 1) if op != "/" else str(rng.randint(2, 99))
        return f"({generate(rng, depth - 1)} {op} {right})"
    if choice < 0.7:
        return f"-({generate(rng, depth - 1)})"
    if choice < 0.9:
        return f"{rng.choice(['sqrt', 'sin', 'cos', 'abs'])}(abs({generate(rng, depth - 1)}))"
    args = ", ".join(generate(rng, depth - 1) for _ in range(rng.randint(2, 4)))
    return f"{rng.choice(['min', 'max'])}({args})"


def python_throughput(items, run):
    done = 0
    start = time.perf_counter()
    while True:
        for item in items:
            run(item)
        done += len(items)
        elapsed = time.perf_counter() - start
        if elapsed >= SECONDS:
            return done / elapsed


def main():
    rng = random.Random(24)
    texts = [generate(rng, rng.randint(2, 5)) for _ in range(COUNT)]
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
        file.write("\n".join(texts) + "\n")
    engine = json.loads(subprocess.run([str(BUILD / "bench" / "bench_expression"), file.name,
                                        str(SECONDS)], capture_output=True, text=True,
                                       check=True).stdout)
    Path(file.name).unlink()
    codes = [compile(text, "<expr>", "eval") for text in texts]
    rows = [
        ("engine, uncached (parse + bind + evaluate)", engine["engine_uncached"]),
        ("engine, cached (lookup + bind + evaluate)", engine["engine_cached"]),
        ("engine, evaluate a bound expression", engine["engine_evaluate_only"]),
        ("python3 eval(text)", python_throughput(texts, lambda t: eval(t, NAMESPACE))),
        ("python3 eval(compiled code)", python_throughput(codes, lambda c: eval(c, NAMESPACE))),
    ]
    if "muparser_uncached" in engine:
        rows += [("libmuparser SetExpr + Eval", engine["muparser_uncached"]),
                 ("libmuparser Eval of a parsed expression", engine["muparser_evaluate_only"])]
    print(f"{COUNT} expressions, {SECONDS:g} s per mode")
    for name, rate in rows:
        print(f"  {name:45s} {rate:14,.0f} /s")
    print("long chains, parse + bind + evaluate (twice the length, about twice the time):")
    for name, text in (("signs", "- - ... 1"), ("assignments", "a = a = ... 1"),
                       ("sum", "1 + 1 + ... 1")):
        short, long = engine[f"{name}_50000_s"], engine[f"{name}_100000_s"]
        print(f"  {text:16s} 50,000: {short * 1000:8.1f} ms  100,000: {long * 1000:8.1f} ms"
              f"  ratio {long / short:.2f}")
    values = dict(rows)
    uncached, cached = engine["engine_uncached"], engine["engine_cached"]
    print("ratios (engine / other):")
    print(f"  uncached / python3 eval(text)             {uncached / values['python3 eval(text)']:.2f}")
    print(f"  cached / python3 eval(compiled code)      {cached / values['python3 eval(compiled code)']:.2f}")
    if "muparser_uncached" in engine:
        print(f"  uncached / libmuparser SetExpr + Eval     {uncached / engine['muparser_uncached']:.2f}")
        print(f"  cached / libmuparser Eval                 {cached / engine['muparser_evaluate_only']:.2f}")
        print(f"  evaluate only / libmuparser Eval          "
              f"{engine['engine_evaluate_only'] / engine['muparser_evaluate_only']:.2f}")


if __name__ == "__main__":
    main()
