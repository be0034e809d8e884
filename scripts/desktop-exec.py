#!/usr/bin/env python3
"""Prints the arguments of a desktop entry's Exec line, NUL-separated, as a launcher splits it:
the string's own escapes first, then double quotes, inside which a backslash escapes " ` $ \\."""
import sys

value = next(l[5:].rstrip("\n") for l in open(sys.argv[1], encoding="utf-8") if l.startswith("Exec="))
plain = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
text, i = "", 0
while i < len(value):
    if value[i] == "\\" and i + 1 < len(value):
        text += plain.get(value[i + 1], "\\" + value[i + 1])
        i += 2
    else:
        text += value[i]
        i += 1
args, word, quoted, started, i = [], "", False, False, 0
while i < len(text):
    c = text[i]
    if quoted and c == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
        word += text[i + 1]
        i += 1
    elif c == '"':
        quoted, started = not quoted, True
    elif c == " " and not quoted:
        if word or started:
            args.append(word)
        word, started = "", False
    else:
        word += c
    i += 1
if word or started:
    args.append(word)
sys.stdout.write("\0".join(args))
