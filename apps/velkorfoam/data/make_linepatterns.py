#!/usr/bin/python3
"""Writes the seed linetype library LinePatterns/: one ".lnp" file per
linetype, the record without its name (the file title is the name).

Each family comes in three sizes: the base one, "2" at half size and "X2" at
double size. Lengths are millimetres; an element is (advance, offset, pen),
the pen saying whether the move ending there is drawn.

Run: python3 make_linepatterns.py
"""

import os
import struct

VERSION = "v1.00"


def text(s):
    data = s.encode("utf-8")
    return struct.pack("<i", len(data)) + data


def record(description, elements, solid=0):
    out = text(VERSION) + text(description)
    out += struct.pack("<ii", 0, solid)  # adjust pattern length, solid
    out += struct.pack("<dd", 1.0, 0.25)  # scale factor, lineweight by linetype
    out += struct.pack("<i", len(elements))
    for x, y, pen in elements:
        out += struct.pack("<ddB", x, y, 1 if pen else 0)
    out += text(VERSION) + struct.pack("<i", 0)  # no symbols
    return out


# (name, description, dashes): positive lengths are drawn, negative ones are gaps.
FAMILIES = [
    ("Dashed", "Dashed __ __ __ __", [10.0, -5.0]),
    ("Dotted", "Dotted . . . . . .", [0.5, -2.5]),
    ("DashDot", "Dash dot __ . __ . __", [10.0, -3.0, 0.5, -3.0]),
    ("Center", "Center ____ _ ____ _", [20.0, -4.0, 4.0, -4.0]),
    ("Hidden", "Hidden _ _ _ _ _ _", [5.0, -2.5]),
    ("Phantom", "Phantom _____ _ _ _____", [20.0, -4.0, 4.0, -4.0, 4.0, -4.0]),
]
SIZES = [("", 1.0, ""), ("2", 0.5, " (.5x)"), ("X2", 2.0, " (2x)")]


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "LinePatterns")
    os.makedirs(folder, exist_ok=True)
    files = {"Continuous": record("Solid line ________", [], solid=1)}
    for name, description, dashes in FAMILIES:
        for suffix, factor, note in SIZES:
            elements = [(0.0, 0.0, False)] + [(abs(d) * factor, 0.0, d > 0) for d in dashes]
            files[name + suffix] = record(description + note, elements)
    for name, data in files.items():
        with open(os.path.join(folder, name + ".lnp"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
