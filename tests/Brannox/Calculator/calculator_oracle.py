#!/usr/bin/env python3
"""The calculator's two lines after each key sequence, worked out independently of the engine.

Reads a JSON list of key lists on stdin and prints a JSON list of [operation, result] pairs.
Its own copy of the editing and rewriting rules, its own parser for what keys can produce
(numbers, + - * /, parentheses, a prefix minus), Python floats, C division semantics and
glibc's strtod through ctypes; results formatted as whole 64-bit integers or "%.2f".
"""

import ctypes
import ctypes.util
import json
import math
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"))
libc.strtod.restype = ctypes.c_double
libc.strtod.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p)]

OPERATORS = set("×*+−-÷/")
SEPARATORS = set(".,")


class ParseError(Exception):
    pass


def divide(a, b):
    if b != 0 or math.isnan(b):
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


class Parser:
    def __init__(self, text):
        self.text = text
        self.at = 0

    def peek(self):
        return self.text[self.at] if self.at < len(self.text) else ""

    def expression(self):
        value = self.term()
        while self.peek() in ("+", "-") and self.peek():
            op = self.peek()
            self.at += 1
            right = self.term()
            value = value + right if op == "+" else value - right
        return value

    def term(self):
        value = self.factor()
        while self.peek() in ("*", "/") and self.peek():
            op = self.peek()
            self.at += 1
            right = self.factor()
            value = value * right if op == "*" else divide(value, right)
        return value

    def factor(self):
        c = self.peek()
        if c == "-":
            self.at += 1
            return -self.factor()
        if c == "+":
            # The engine's standard symbols have no prefix "+".
            raise ParseError("undefined prefix +")
        if c == "(":
            self.at += 1
            value = self.expression()
            if self.peek() != ")":
                raise ParseError("missing )")
            self.at += 1
            return value
        start = self.at
        while self.peek().isdigit() or self.peek() == ".":
            self.at += 1
        number = self.text[start:self.at]
        if not number or number.count(".") > 1 or number == ".":
            raise ParseError("no number at " + str(start))
        return libc.strtod(number.encode(), None)

    def parse(self):
        value = self.expression()
        if self.at != len(self.text):
            raise ParseError("unexpected " + self.peek())
        return value


def rewrite(operation):
    text = (operation.replace("×", "*").replace("−", "-").replace("÷", "/")
            .replace(",", "."))
    out = []
    for i, c in enumerate(text):
        out.append(c)
        if c == "." and (i + 1 == len(text) or not text[i + 1].isdigit()):
            out.append("0")
    text = "".join(out)
    out = []
    for i, c in enumerate(text):
        if c != "%":
            out.append(c)
            continue
        out.append("*0.01")
        if i + 1 < len(text) and (text[i + 1].isdigit() or text[i + 1] in ".("):
            out.append("*")
    text = "".join(out)
    if text.endswith("."):
        text += "0"
    elif text[-1:] in ("*", "/"):
        text += "1"
    elif text[-1:] in ("+", "-"):
        text += "0"
    return text


def formatted(value):
    if math.isfinite(value) and value == math.trunc(value) and -2**63 <= value < 2**63:
        return str(int(value))
    if math.isnan(value):
        return "nan"
    return "%.2f" % value


class Output:
    def __init__(self):
        self.result = "0"
        self.operation = ""

    def calculate(self):
        text = rewrite(self.operation)
        if not text:
            self.result = "0"
            return True
        try:
            self.result = formatted(Parser(text).parse())
            return True
        except ParseError:
            return False

    def key(self, key):
        o = self.operation
        if key == "x":
            self.result, self.operation = "0", ""
            return
        if key == "±":
            self.operation = o[1:] if o.startswith("-") else "-" + o
        elif key == "⌫":
            self.operation = o[:-1]
        elif key == ".":
            if not (o and o[-1] in SEPARATORS):
                n = sum(1 for c in o if c in OPERATORS) - (1 if o.startswith("-") else 0)
                s = sum(1 for c in o if c in SEPARATORS)
                if n >= s:
                    self.operation = o + "."
        elif key in OPERATORS:
            if o and o[-1] not in OPERATORS:
                self.operation = o + key
        elif key != "=":
            self.operation = o + key
        ok = self.calculate()
        if key == "=" and ok:
            self.operation = self.result


def main():
    answers = []
    for keys in json.load(sys.stdin):
        output = Output()
        for key in keys:
            output.key(key)
        answers.append([output.operation, output.result])
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
