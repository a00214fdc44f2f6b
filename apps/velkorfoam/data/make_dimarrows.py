#!/usr/bin/python3
"""Writes DimArrows.dxf, the arrowhead blocks a DXF export copies: one block
per arrowhead kind, named "_" and the kind's exchange name, drawn at size 1
with the tip on the origin and the arrow pointing along +x (an INSERT scales
it by the arrow size and turns it by the arrow's direction).

Run with Debian's python3-ezdxf: /usr/bin/python3 make_dimarrows.py
"""

import math
import os

import ezdxf

BARB = math.pi / 20  # 9 degrees either side of the shaft
WIDE_BARB = math.pi / 12
TICK_LOW, TICK_HIGH, TICK = math.radians(40), math.radians(50), 0.7
BOX = 0.714
DATUM = 0.577
SMALL_DOT = 0.1


def at(d, a):
    # From the tip, d along the shaft (which runs to -x) turned by a.
    return (d * math.cos(math.pi + a), d * math.sin(math.pi + a))


def lines(b, points):
    for p, q in zip(points, points[1:]):
        b.add_line(p, q)


def solid(b, corners):
    # A SOLID takes its third and fourth corners crosswise.
    c = list(corners) + [corners[-1]] * (4 - len(corners))
    b.add_solid([c[0], c[1], c[3], c[2]])


def dot(b, r, filled):
    b.add_circle((0, 0), r)
    if filled:
        # Two half-width bands of a donut fill the disc.
        b.add_lwpolyline([(-r / 2, 0, r, 0, 1), (r / 2, 0, r, 0, 1)], format="xyseb", close=True,
                         dxfattribs={"const_width": r})


def main():
    doc = ezdxf.new("R2000")
    tip = (0, 0)
    closed = [tip, at(1, BARB), at(1, -BARB)]
    box = [at(BOX, math.pi / 4), at(BOX, -math.pi / 4), at(BOX, 5 * math.pi / 4), at(BOX, 3 * math.pi / 4)]
    datum = [at(1, 0), at(DATUM, -math.pi / 2), at(DATUM, math.pi / 2)]
    tick = [at(TICK, TICK_HIGH), at(TICK, TICK_LOW), at(-TICK, TICK_HIGH), at(-TICK, TICK_LOW)]
    shapes = {
        "CLOSEDFILLED": lambda b: solid(b, closed),
        "CLOSEDBLANK": lambda b: lines(b, closed + [tip]),
        "CLOSED": lambda b: (lines(b, closed + [tip]), b.add_line(tip, at(1, 0))),
        "DOT": lambda b: dot(b, 0.5, True),
        "ARCHTICK": lambda b: solid(b, tick),
        "OBLIQUE": lambda b: b.add_line(at(TICK, TICK_HIGH), at(-TICK, TICK_HIGH)),
        "OPEN": lambda b: lines(b, [at(1, BARB), tip, at(1, -BARB)]),
        "ORIGIN": lambda b: b.add_circle(tip, 0.5),
        "ORIGIN2": lambda b: (b.add_circle(tip, 0.25), b.add_circle(tip, 0.5)),
        "OPEN90": lambda b: lines(b, [at(1, math.pi / 4), tip, at(1, -math.pi / 4)]),
        "OPEN30": lambda b: lines(b, [at(1, WIDE_BARB), tip, at(1, -WIDE_BARB)]),
        "DOTSMALL": lambda b: dot(b, SMALL_DOT, True),
        "DOTBLANK": lambda b: dot(b, 0.5, False),
        "SMALL": lambda b: dot(b, SMALL_DOT, False),
        "BOXBLANK": lambda b: lines(b, box + [box[0]]),
        "BOXFILLED": lambda b: solid(b, box),
        "DATUMBLANK": lambda b: lines(b, datum + [datum[0]]),
        "DATUMFILLED": lambda b: solid(b, datum),
        "INTEGRAL": lambda b: (b.add_arc(at(0.5, 0), 0.5, 0, 90), b.add_arc(at(-0.5, 0), 0.5, 180, 270)),
        "NONE": lambda b: None,
    }
    for name, draw in shapes.items():
        block = doc.blocks.new(name="_" + name, base_point=(0, 0))
        draw(block)
    doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "DimArrows.dxf"))


if __name__ == "__main__":
    main()
