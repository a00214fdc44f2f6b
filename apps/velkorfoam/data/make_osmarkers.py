#!/usr/bin/python3
"""Writes OSMarkers.dxf, the shapes of the snap markers: one layer per snap
type, named by the type's decimal value, plus ORTHO, POLAR, RADIAL and
ORIGINE; every shape fits the 10 x 10 box centred on (0, 0).

Run with Debian's python3-ezdxf: /usr/bin/python3 make_osmarkers.py
"""

import math
import os

import ezdxf


def poly(m, layer, points, close=False):
    # Lines only: the oldest format every reader takes.
    ends = points + [points[0]] if close else points
    for a, b in zip(ends, ends[1:]):
        m.add_line(a, b, dxfattribs={"layer": layer})


def square(m, layer, r):
    poly(m, layer, [(-r, -r), (r, -r), (r, r), (-r, r)], close=True)


def cross(m, layer, r):
    m.add_line((-r, -r), (r, r), dxfattribs={"layer": layer})
    m.add_line((-r, r), (r, -r), dxfattribs={"layer": layer})


def plus(m, layer, r):
    m.add_line((-r, 0), (r, 0), dxfattribs={"layer": layer})
    m.add_line((0, -r), (0, r), dxfattribs={"layer": layer})


def dots(m, layer, y):
    for x in (-3.5, 0.0, 3.5):
        m.add_line((x - 0.5, y), (x + 0.5, y), dxfattribs={"layer": layer})


def perpendicular(m, layer):
    m.add_line((-4, -4), (4, -4), dxfattribs={"layer": layer})
    m.add_line((-4, -4), (-4, 4), dxfattribs={"layer": layer})
    poly(m, layer, [(-4, 0), (0, 0), (0, -4)])


def tangent(m, layer):
    m.add_circle((0, -1), 3, dxfattribs={"layer": layer})
    m.add_line((-4.5, 2), (4.5, 2), dxfattribs={"layer": layer})


def main():
    doc = ezdxf.new("R12")
    m = doc.modelspace()
    shapes = {
        0x1: lambda l: square(m, l, 4),  # end point
        0x2: lambda l: poly(m, l, [(-4.5, -3.5), (4.5, -3.5), (0, 4.5)], close=True),
        0x4: lambda l: m.add_circle((0, 0), 4, dxfattribs={"layer": l}),  # centre
        0x8: lambda l: poly(m, l, [(0, -4.5), (4.5, 0), (0, 4.5), (-4.5, 0)], close=True),
        0x10: lambda l: cross(m, l, 4),  # intersection
        0x20: lambda l: perpendicular(m, l),
        0x40: lambda l: tangent(m, l),
        0x80: lambda l: poly(m, l, [(-4, 4), (4, 4), (-4, -4), (4, -4)], close=True),
        0x100: lambda l: (cross(m, l, 3), dots(m, l, -4.5)),  # extended intersection
        0x200: lambda l: (cross(m, l, 2.8), m.add_circle((0, 0), 4, dxfattribs={"layer": l})),
        0x400: lambda l: (cross(m, l, 2.8), m.add_circle((0, 0), 4, dxfattribs={"layer": l}), plus(m, l, 4.5)),
        0x800: lambda l: poly(m, l, [(-4, 4), (1, 4), (1, 0), (4, 0), (4, -4), (-1, -4), (-1, 0), (-4, 0)], close=True),
        # insertion
        0x1000: lambda l: (square(m, l, 2.5), plus(m, l, 4.5)),  # vertex
        0x2000: lambda l: dots(m, l, 0),  # extension
        0x4000: lambda l: (m.add_line((-4, -1), (1, 4), dxfattribs={"layer": l}),
                           m.add_line((-1, -4), (4, 1), dxfattribs={"layer": l})),  # parallel
        0x8000: lambda l: (perpendicular(m, l), dots(m, l, 4.5)),  # deferred perpendicular
        0x10000: lambda l: (tangent(m, l), dots(m, l, 4.5)),  # deferred tangent
    }
    for bit, draw in shapes.items():
        layer = str(bit)
        doc.layers.add(layer)
        draw(layer)
    for name in ("ORTHO", "POLAR", "RADIAL", "ORIGINE"):
        doc.layers.add(name)
    plus(m, "ORTHO", 4.5)
    m.add_line((0, 0), (4.5, 4.5), dxfattribs={"layer": "POLAR"})
    m.add_arc((0, 0), 3, 0, 45, dxfattribs={"layer": "POLAR"})
    for k in range(4):
        a = k * math.pi / 4
        m.add_line((-4.5 * math.cos(a), -4.5 * math.sin(a)), (4.5 * math.cos(a), 4.5 * math.sin(a)),
                   dxfattribs={"layer": "RADIAL"})
    m.add_circle((0, 0), 1.5, dxfattribs={"layer": "ORIGINE"})
    plus(m, "ORIGINE", 4.5)
    doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "OSMarkers.dxf"))


if __name__ == "__main__":
    main()
