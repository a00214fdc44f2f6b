#!/usr/bin/env python3
"""Writes InstToolsDB/Default.too, the tool database seeded on first start:
two groups of common cutters. Lengths in mm, rates in mm/s."""

import os
import struct


def text(s):
    b = s.encode("cp1252")
    return struct.pack("<i", len(b)) + b


def record(desc, kind=-1, notes="", children=(), number=1, D=0.0, R=0.0, A=0.0, C=0.0,
           stepover=0.0, stepdown=0.0, speed=0.0, feed=0.0, plunge=0.0, expanded=0):
    out = text("v1.00") + text(desc) + text(notes) + struct.pack("<iBB", kind, expanded, 0)
    out += block(children)
    out += struct.pack("<iii", number, 0, 0)
    out += struct.pack("<15d", stepover, speed, feed, plunge, stepdown, D, R, A, C, 0, 0, 0, 0, 0, 0)
    out += struct.pack("<id", 0, 0.0)
    return out


def block(records):
    return text("v1.00") + struct.pack("<i", len(records)) + b"".join(records)


def main():
    mills = [
        record("Slot Drill 3 mm", 1, number=1, D=3, stepover=1.2, stepdown=1, speed=18000, feed=15, plunge=5),
        record("Slot Drill 6 mm", 1, number=2, D=6, stepover=2.4, stepdown=2, speed=16000, feed=20, plunge=6),
        record("Ball Nose 6 mm", 0, number=3, D=6, stepover=0.6, stepdown=1.5, speed=16000, feed=20, plunge=6),
    ]
    engraving = [
        record("V-Bit 90 deg 10 mm", 3, number=4, D=10, A=90, C=5, stepover=1, stepdown=1, speed=18000, feed=10,
               plunge=4),
        record("Drill 3 mm", 1, number=5, D=3, stepover=1.2, stepdown=1, speed=12000, feed=5, plunge=3),
    ]
    data = block([record("End mills", children=mills, expanded=1),
                  record("Engraving and drilling", children=engraving, expanded=1)])
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "InstToolsDB", "Default.too"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
