#!/usr/bin/env python3
"""Gives every traced scope's exit line the line where it ends.

A scope traced with LOG_FUNCTION() logs its exit when it ends; a plain `return` cannot tell it where that is, so
its returns go through LOG_RETURN(...) and a scope that ends at its closing brace states it with LOG_EXIT().
This rewrites the plain forms in place (returns in lambdas nested in a traced function belong to the lambda and
are left alone). With --check it rewrites nothing and lists what it would change; exit status 1 when anything.

Usage: scripts/log-returns.py [--check] FILE...   (no files: every source under src, tools, tests and bench)
"""
import os
import re
import sys

SCOPE_OPENERS = ("LOG_FUNCTION", "logScope_")
CONTROL_WORDS = {"if", "for", "while", "switch", "catch", "do", "else", "try"}


def tokenize(text):
    """(kind, start, end) for identifiers, punctuation and literals; comments and preprocessor lines are skipped."""
    tokens = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:])
        if raw:
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            tokens.append(("literal", i, end))
            i = end
            continue
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            tokens.append(("literal", i, j + 1))
            i = j + 1
            continue
        if c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            tokens.append(("word", i, j))
            i = j
            continue
        if c.isdigit():
            j = i
            while j < n and (text[j].isalnum() or text[j] in "._'"):
                j += 1
            tokens.append(("literal", i, j))
            i = j
            continue
        if text.startswith("->", i) or text.startswith("::", i):
            tokens.append(("punct", i, i + 2))
            i += 2
            continue
        tokens.append(("punct", i, i + 1))
        i += 1
    return tokens


class Source:
    def __init__(self, text):
        self.text = text
        self.tokens = tokenize(text)
        self.match = {}
        stack = []
        for index, (kind, start, end) in enumerate(self.tokens):
            value = text[start:end]
            if kind != "punct":
                continue
            if value in "([{":
                stack.append(index)
            elif value in ")]}" and stack:
                opener = stack.pop()
                self.match[opener] = index
                self.match[index] = opener

    def value(self, index):
        _, start, end = self.tokens[index]
        return self.text[start:end]

    def is_lambda_body(self, brace):
        """True when the brace opens a lambda's body: after `]`, or after `](...)` with specifiers between."""
        index = brace - 1
        while index >= 0:
            value = self.value(index)
            if value == "]":
                opener = self.match.get(index)
                return opener is not None and not (opener > 0 and self.value(opener - 1) == "[")
            if value == ")":
                opener = self.match.get(index)
                if opener is None:
                    return False
                return opener > 0 and self.value(opener - 1) == "]" and not self.value(opener - 2) == "]"
            if value in ("mutable", "noexcept", "constexpr", "const", "&", "*", "::", "->", "<", ">", ",") or \
                    self.tokens[index][0] == "word":
                index -= 1
                continue
            return False
        return False

    def is_function_body(self, brace):
        """True when the brace opens a function's (or lambda's) body rather than a plain or control block."""
        index = brace - 1
        while index >= 0 and self.value(index) not in (")", ";", "{", "}"):
            index -= 1
        if index < 0 or self.value(index) != ")":
            return False
        opener = self.match.get(index)
        if opener is None or opener == 0:
            return False
        return self.value(opener - 1) not in CONTROL_WORDS

    def returns_void(self, brace):
        """True for a function body whose falling off the end is a normal return: void, constructor, destructor."""
        if self.is_lambda_body(brace):
            return False
        index = brace - 1
        while index >= 0 and self.value(index) != ")":
            index -= 1
        opener = self.match.get(index)
        if opener is None:
            return False
        # Past a constructor's member initialisers, `Name::Name(...) : a(1), b(2) {`, to its own parameters.
        while opener >= 2 and self.value(opener - 2) in (":", ","):
            index = opener - 3
            while index >= 0 and self.value(index) != ")":
                index -= 1
            if index < 0 or self.match.get(index) is None:
                return False
            opener = self.match[index]
        start = opener - 1
        name = self.value(start)
        if start > 0 and self.value(start - 1) == "~":
            return True
        if start > 1 and self.value(start - 1) == "::" and self.value(start - 2) == name:
            return True
        # Walk back over the declaration to its start and look for `void` as the return type.
        index = start - 1
        words = []
        while index >= 0 and self.value(index) not in (";", "{", "}", ")", ":") or \
                (index >= 0 and self.value(index) == "::"):
            words.append(self.value(index))
            index -= 1
        if index >= 0 and self.value(index) == ")" and self.value(index + 1) != "]":
            # `[[nodiscard]]` style attributes end in `]`; a `)` here is a template or requires clause.
            pass
        return "void" in words and "*" not in words

    def enclosing_brace(self, index):
        depth = 0
        while index >= 0:
            value = self.value(index)
            if value == "}":
                depth += 1
            elif value == "{":
                if depth == 0:
                    return index
                depth -= 1
            index -= 1
        return None


def rewrite(text):
    """The text with its traced scopes' plain returns and ends converted, and the lines that changed."""
    source = Source(text)
    tokens = source.tokens
    edits = []  # (position, old length, new text)

    def scope_starts():
        for index, (kind, start, end) in enumerate(tokens):
            value = text[start:end]
            if value == "LOG_FUNCTION" and index + 1 < len(tokens) and source.value(index + 1) == "(":
                yield index
            elif value == "LogScope" and index + 1 < len(tokens) and source.value(index + 1) == "logScope_":
                yield index

    for scope in scope_starts():
        brace = source.enclosing_brace(scope)
        if brace is None:
            continue
        close = source.match.get(brace)
        if close is None:
            continue
        index = scope
        last_statement_return = False
        while index < close:
            value = source.value(index)
            if value == "{" and source.is_lambda_body(index):
                index = source.match.get(index, index) + 1
                continue
            if value == "{" and index + 1 < close and any(
                    source.value(i) in ("LOG_FUNCTION",) for i in range(index + 1, min(close, index + 4))):
                # A nested traced scope handles its own returns.
                pass
            if value == "return":
                end = index + 1
                depth = 0
                while end < close:
                    token = source.value(end)
                    if token in "([{":
                        depth += 1
                    elif token in ")]}":
                        depth -= 1
                    elif token == ";" and depth == 0:
                        break
                    end += 1
                following = source.value(index + 1)
                _, return_start, return_end = tokens[index]
                if following == "LOG_FAILURE":
                    pass
                elif following == ";":
                    edits.append((return_start, return_end - return_start, "LOG_RETURN()"))
                    # Remove nothing else: `return;` becomes `LOG_RETURN();`.
                else:
                    _, expression_start, _ = tokens[index + 1]
                    _, semicolon_start, _ = tokens[end]
                    edits.append((return_start, expression_start - return_start, "LOG_RETURN("))
                    edits.append((semicolon_start, 0, ")"))
                index = end + 1
                continue
            index += 1
        # The statement before the closing brace: a scope that can end there states it.
        previous = close - 1
        ends_in_return = False
        if source.value(previous) == ";":
            # Walk back to the start of the last statement, over bracketed groups; a brace closes the statement
            # before it unless it ends this one's operand (`return T{...};`).
            start = previous - 1
            while start > brace:
                token = source.value(start)
                if token in ")]" or (token == "}" and start == previous - 1):
                    start = source.match.get(start, start)
                elif token in (";", "{", "}"):
                    break
                start -= 1
            first = source.value(start + 1)
            ends_in_return = first in ("return", "LOG_RETURN", "LOG_EXIT")
        falls_off = not ends_in_return and (not source.is_function_body(brace) or source.returns_void(brace))
        if falls_off and not (source.value(close - 1) == "{"):
            _, close_start, _ = tokens[close]
            line_start = text.rfind("\n", 0, close_start) + 1
            indent = text[line_start:close_start]
            if indent.strip() == "":
                # The closing brace stands on its own line: the new statement goes on a line of its own above it.
                _, scope_start, _ = tokens[scope]
                scope_line = text.rfind("\n", 0, scope_start) + 1
                body_indent = re.match(r"[ \t]*", text[scope_line:]).group(0)
                edits.append((line_start, 0, body_indent + "LOG_EXIT();\n"))
    return apply(text, edits)


def apply(text, edits):
    if not edits:
        return text, []
    edits.sort(key=lambda edit: edit[0])
    changed_lines = sorted({text.count("\n", 0, position) + 1 for position, _, _ in edits})
    pieces = []
    position = 0
    for start, length, replacement in edits:
        pieces.append(text[position:start])
        pieces.append(replacement)
        position = start + length
    pieces.append(text[position:])
    return "".join(pieces), changed_lines


def default_files(root):
    for folder in ("src", "tools", "tests", "bench"):
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")) and name != "Logger.h":
                    yield os.path.join(directory, name)


def main(arguments):
    check = "--check" in arguments
    files = [argument for argument in arguments if argument != "--check"]
    if not files:
        files = list(default_files(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
    found = False
    for path in files:
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        if "LOG_FUNCTION" not in text and "logScope_" not in text:
            continue
        rewritten, lines = rewrite(text)
        if not lines:
            continue
        found = True
        if check:
            for line in lines:
                print(f"{os.path.relpath(path)}:{line}: traced scope ends without LOG_RETURN or LOG_EXIT")
        else:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(rewritten)
    return 1 if found and check else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
