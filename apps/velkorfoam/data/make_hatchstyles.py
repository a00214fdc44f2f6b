#!/usr/bin/python3
"""Writes the seed hatch style library HatchStyles/: one ".hst" file per
style (the record without its name; the file title is the name) and
"Families.txt".

Lengths are millimetres, angles degrees here (radians in the files). Every
family draws in the region's colour and lineweight (0), so a style follows
the region it fills.

Run: python3 make_hatchstyles.py
"""

import math
import os
import struct

from make_linepatterns import VERSION, record, text

SOLID = ("Continuous", "Solid line ________", [], 1)


def dashed(name, dashes):
    return (name, "", [(0.0, 0.0, False)] + [(abs(d), 0.0, d > 0) for d in dashes], 0)


def pattern_line(linetype, angle, row_distance, shift=0.0, origin=(0.0, 0.0)):
    name, description, elements, solid = linetype
    out = text(VERSION) + record(description, elements, solid) + text(name)
    out += struct.pack("<hh", 0, 0)  # the region's colour and lineweight
    out += struct.pack("<ddddd", math.radians(angle), shift, row_distance, origin[0], origin[1])
    return out


def style(comment, family, lines):
    out = text(VERSION) + text(comment) + text(family)
    out += struct.pack("<dd", 1.0, 0.0)  # scale, angle
    out += struct.pack("<ihB", 0, 1, 50)  # no background fill, its colour and transparency
    out += text(VERSION) + struct.pack("<i", len(lines)) + b"".join(lines)
    out += text(VERSION) + struct.pack("<i", 0)  # no symbol grids
    return out


BRICK_JOINT = dashed("BrickJoint", [6.0, -6.0])
DASH = dashed("HatchDash", [3.0, -1.5])

STYLES = [
    ("Lines45", "Lines at 45 degrees, 3 mm", "Lines", [pattern_line(SOLID, 45, 3)]),
    ("Lines135", "Lines at 135 degrees, 3 mm", "Lines", [pattern_line(SOLID, 135, 3)]),
    ("Horizontal", "Horizontal lines, 3 mm", "Lines", [pattern_line(SOLID, 0, 3)]),
    ("Vertical", "Vertical lines, 3 mm", "Lines", [pattern_line(SOLID, 90, 3)]),
    ("Dense45", "Lines at 45 degrees, 1.5 mm", "Lines", [pattern_line(SOLID, 45, 1.5)]),
    ("Wide45", "Lines at 45 degrees, 6 mm", "Lines", [pattern_line(SOLID, 45, 6)]),
    ("Dashed45", "Dashed lines at 45 degrees", "Lines", [pattern_line(DASH, 45, 3, shift=2.25)]),
    ("Cross", "Square grid, 5 mm", "Grids", [pattern_line(SOLID, 0, 5), pattern_line(SOLID, 90, 5)]),
    ("Cross45", "Diagonal grid, 5 mm", "Grids", [pattern_line(SOLID, 45, 5), pattern_line(SOLID, 135, 5)]),
    ("Grid10", "Square grid, 10 mm", "Grids", [pattern_line(SOLID, 0, 10), pattern_line(SOLID, 90, 10)]),
    ("Diamonds", "Diamonds, 4 mm", "Grids", [pattern_line(SOLID, 60, 4), pattern_line(SOLID, 120, 4)]),
    # Courses 6 mm high; each vertical joint line draws every other course,
    # the next line 6 mm on draws the courses between.
    ("Brick", "Brick courses 12 x 6 mm", "Masonry",
     [pattern_line(SOLID, 0, 6), pattern_line(BRICK_JOINT, 90, 6, shift=6.0)]),
]
FAMILIES = ["Lines", "Grids", "Masonry"]


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "HatchStyles")
    os.makedirs(folder, exist_ok=True)
    for name, comment, family, lines in STYLES:
        with open(os.path.join(folder, name + ".hst"), "wb") as f:
            f.write(style(comment, family, lines))
    with open(os.path.join(folder, "Families.txt"), "w", newline="\n") as f:
        f.write("".join(family + "\n" for family in FAMILIES))


if __name__ == "__main__":
    main()
