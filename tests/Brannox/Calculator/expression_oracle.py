#!/usr/bin/env python3
"""Compares expr-eval with an independent evaluation of generated calculator expressions.

The reference evaluates each generated tree with Python floats and glibc's libm through
ctypes: Python's own round(), max(), min(), math functions and division differ from the
engine's C-library rules (banker's rounding, exceptions on domain errors and division by
zero, NaN ordering). Numbers are read with the C library's strtod and printed like the
engine: whole values of the signed 64-bit range as integers, others as Python's repr.

    expression_oracle.py EXPR_EVAL [COUNT] [SEED]
"""

import ctypes
import ctypes.util
import math
import random
import subprocess
import sys

libm = ctypes.CDLL(ctypes.util.find_library("m"))
libc = ctypes.CDLL(ctypes.util.find_library("c"))
for name in ("sqrt", "floor", "ceil", "round", "cos", "acos", "sin", "asin", "tan", "atan",
             "fabs"):
    getattr(libm, name).restype = ctypes.c_double
    getattr(libm, name).argtypes = [ctypes.c_double]
for name in ("pow", "atan2", "fmod"):
    getattr(libm, name).restype = ctypes.c_double
    getattr(libm, name).argtypes = [ctypes.c_double, ctypes.c_double]
libc.strtod.restype = ctypes.c_double
libc.strtod.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]

UNARY = {"sqrt": libm.sqrt, "floor": libm.floor, "ceil": libm.ceil, "round": libm.round,
         "cos": libm.cos, "acos": libm.acos, "sin": libm.sin, "asin": libm.asin,
         "tan": libm.tan, "atan": libm.atan, "abs": libm.fabs}
BINARY = {"pow": libm.pow, "atan2": libm.atan2, "mod": libm.fmod}
LEVEL = {"+": 0, "-": 0, "*": 1, "/": 1, "%": 1}


class Error(Exception):
    pass


def divide(a, b):
    if b != 0 or math.isnan(b):
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def extreme(values, takes):
    result = values[0]
    for value in values:
        if takes(value, result):
            result = value
    return result


def number_text(value):
    if math.isnan(value):
        return "nan"
    if math.isinf(value):
        return "inf" if value > 0 else "-inf"
    if value == math.trunc(value) and -2**63 <= value < 2**63:
        return str(int(value))
    return repr(value)


# Trees: ("num", text), ("pi",), ("neg", x), ("bin", op, a, b), ("call", name, [args]).
def evaluate(node):
    kind = node[0]
    if kind == "num":
        return libc.strtod(node[1].encode(), None)
    if kind == "pi":
        return math.pi
    if kind == "neg":
        return -evaluate(node[1])
    if kind == "bin":
        a, b = evaluate(node[2]), evaluate(node[3])
        op = node[1]
        if op == "+":
            return a + b
        if op == "-":
            return a - b
        if op == "*":
            return a * b
        if op == "/":
            return divide(a, b)
        return libm.fmod(a, b)
    name, args = node[1], node[2]
    values = [evaluate(arg) for arg in args]
    if name in UNARY:
        if len(values) != 1:
            raise Error(f"Function {name}() expects 1 argument")
        return UNARY[name](values[0])
    if name in BINARY:
        if len(values) != 2:
            raise Error(f"Function {name}() expects 2 arguments")
        return BINARY[name](values[0], values[1])
    if name in ("max", "min"):
        if len(values) < 2:
            raise Error(f"Function {name}() expects at least 2 arguments")
        if name == "max":
            return extreme(values, lambda v, running: v >= running)
        return extreme(values, lambda v, running: v < running)
    raise Error(f"Undefined function {name}()")


def text(node):
    kind = node[0]
    if kind == "num":
        return node[1]
    if kind == "pi":
        return "pi"
    if kind == "neg":
        inner = node[1]
        # "--" would be one operator; binary operands need their parentheses.
        wrap = inner[0] in ("neg", "bin")
        return "-" + ("(" + text(inner) + ")" if wrap else text(inner))
    if kind == "bin":
        op, a, b = node[1], node[2], node[3]
        left, right = text(a), text(b)
        if a[0] == "bin" and LEVEL[a[1]] < LEVEL[op]:
            left = "(" + left + ")"
        if b[0] == "bin" and LEVEL[b[1]] <= LEVEL[op]:
            right = "(" + right + ")"
        return f"{left} {op} {right}"
    return node[1] + "(" + ", ".join(text(arg) for arg in node[2]) + ")"


NUMBERS = ["0", "1", "2", "3", "7", "10", "42", "100", "255", "1000000", "0.5", "2.5", "-0.5",
           "0.1", "0.2", "3.75", ".25", "1e3", "1.5e-3", "2E+2", "1e-7", "1e20", "1e300",
           "0x1F", "0xff", "123456789", "9007199254740993", "0.3333333333333333"]


def number(rng):
    choice = rng.random()
    if choice < 0.5:
        value = rng.choice(NUMBERS)
    elif choice < 0.75:
        value = str(rng.randint(0, 10**rng.randint(1, 6)))
    else:
        value = f"{rng.uniform(0, 100):.{rng.randint(1, 6)}f}"
    if value.startswith("-"):
        return ("neg", ("num", value[1:]))
    return ("num", value)


def generate(rng, depth):
    if depth <= 0 or rng.random() < 0.25:
        return ("pi",) if rng.random() < 0.05 else number(rng)
    choice = rng.random()
    if choice < 0.5:
        return ("bin", rng.choice("+-*/%"), generate(rng, depth - 1), generate(rng, depth - 1))
    if choice < 0.6:
        return ("neg", generate(rng, depth - 1))
    if choice < 0.8:
        return ("call", rng.choice(list(UNARY)), [generate(rng, depth - 1)])
    if choice < 0.9:
        return ("call", rng.choice(list(BINARY)),
                [generate(rng, depth - 1), generate(rng, depth - 1)])
    count = rng.randint(2, 5)
    return ("call", rng.choice(["max", "min"]), [generate(rng, depth - 1) for _ in range(count)])


def wrong_arity(rng):
    name = rng.choice(list(UNARY) + list(BINARY) + ["max", "min", "nosuch"])
    count = rng.choice([0, 1, 3]) if name in BINARY else rng.choice([0, 1]) \
        if name in ("max", "min") else rng.choice([0, 2, 3])
    if name == "nosuch":
        count = 1
    return ("call", name, [number(rng) for _ in range(count)])


def main():
    expr_eval = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 24)
    trees = [wrong_arity(rng) if rng.random() < 0.03 else generate(rng, rng.randint(1, 5))
             for _ in range(count)]
    texts = [text(tree) for tree in trees]
    expected = []
    for tree in trees:
        try:
            expected.append(number_text(evaluate(tree)))
        except Error as error:
            expected.append(f"error: {error}")
    # Error texts are printed whole, past a NUL too.
    texts.append("1 \x00 2")
    expected.append("error: Unexpected token `\x00`")
    run = subprocess.run([expr_eval], input="\n".join(texts) + "\n", capture_output=True,
                         text=True, check=True)
    actual = run.stdout.splitlines()
    if len(actual) != len(texts):
        print(f"expr-eval answered {len(actual)} lines for {len(texts)} expressions")
        return 1
    mismatches = [(t, e, a) for t, e, a in zip(texts, expected, actual) if e != a]
    for t, e, a in mismatches[:20]:
        print(f"{t}\n    expected {e}\n    got      {a}")
    print(f"{len(texts) - len(mismatches)} of {len(texts)} expressions agree")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
