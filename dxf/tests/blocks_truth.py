"""Writes DXF files with blocks (R12 and R2018) and, beside each, what the
other project's DXF library explodes them to.

Usage: blocks_truth.py FOLDER. For every NAME.dxf written, NAME.truth lists
one primitive a line, in model coordinates:
  L x0 y0 x1 y1     a line
  C cx cy r         a circle
  E cx cy a b       an ellipse: centre and semi-axes
  S x0 y0 x1 y1     a spline: its two ends
Nested references are exploded all the way down.
"""

import sys

import ezdxf
from ezdxf import disassemble


def blocks(doc):
    # Base points away from the origin, so a placement that forgets them shows.
    rib = doc.blocks.new(name="RIB", base_point=(5, 5))
    rib.add_line((5, 5), (9, 5))
    rib.add_line((5, 5), (5, 7))
    rib.add_circle((7, 6), 0.5)
    if doc.dxfversion > "AC1009":  # R12 has neither
        rib.add_ellipse((8, 7), major_axis=(1.5, 0.5), ratio=0.4)
        rib.add_spline_control_frame([(5, 8), (6, 9), (8, 8.5), (9, 9.5)], degree=3)
    strip = doc.blocks.new(name="STRIP", base_point=(1, 1))
    strip.add_line((1, 1), (4, 1))
    strip.add_line((4, 1), (4, 2))
    panel = doc.blocks.new(name="PANEL", base_point=(-2, 3))
    panel.add_line((-2, 3), (4, 3))
    panel.add_blockref("RIB", (1, 1), dxfattribs={"rotation": 30, "xscale": 0.5, "yscale": 0.5})
    panel.add_blockref("STRIP", (0, 6), dxfattribs={"xscale": -1})
    tag = doc.blocks.new(name="TAGGED", base_point=(2, 2))
    tag.add_line((2, 2), (6, 2))
    tag.add_attdef("NAME", (2, 3), dxfattribs={"height": 1})


def references(msp, doc):
    msp.add_blockref("RIB", (100, 100))
    msp.add_blockref("RIB", (20, 30), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 2})
    msp.add_blockref("RIB", (50, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("RIB", (60, 10), dxfattribs={"yscale": -3, "xscale": -3, "rotation": 10})
    # A dimension and a hatch beside the references: the dimension is
    # rebuilt from its points, the hatch is not taken.
    dim = msp.add_linear_dim(base=(0, -20), p1=(0, -10), p2=(30, -10))
    dim.render()
    if doc.dxfversion > "AC1009":
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, -50), (10, -50), (10, -40)], is_closed=True)
    msp.add_blockref("STRIP", (0, 80), dxfattribs={"xscale": 2, "yscale": 3, "rotation": 20})
    msp.add_blockref("PANEL", (200, 50), dxfattribs={"rotation": -60, "xscale": 1.5, "yscale": 1.5})
    msp.add_blockref("PANEL", (150, -40), dxfattribs={"rotation": 90, "yscale": -1})
    tagged = msp.add_blockref("TAGGED", (10, 200), dxfattribs={"rotation": 15})
    tagged.add_auto_attribs({"NAME": "Rib 7"})


def truth(msp):
    lines = []
    for e in disassemble.recursive_decompose(e for e in msp if e.dxftype() == "INSERT"):
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            lines.append("L %.17g %.17g %.17g %.17g" % (s.x, s.y, t.x, t.y))
        elif kind == "ELLIPSE":
            c = e.dxf.center
            a = e.dxf.major_axis.magnitude
            lines.append("E %.17g %.17g %.17g %.17g" % (c.x, c.y, a, a * e.dxf.ratio))
        elif kind == "SPLINE":
            p = list(e.control_points)
            lines.append("S %.17g %.17g %.17g %.17g" % (p[0][0], p[0][1], p[-1][0], p[-1][1]))
        elif kind == "CIRCLE":
            # A mirrored circle keeps its centre in a flipped object system.
            c = e.ocs().to_wcs(e.dxf.center)
            lines.append("C %.17g %.17g %.17g" % (c.x, c.y, e.dxf.radius))
    return "\n".join(lines) + "\n"


def main(folder):
    for version, name in (("R12", "blocks_r12"), ("R2018", "blocks_r2018")):
        doc = ezdxf.new(version)
        blocks(doc)
        references(doc.modelspace(), doc)
        doc.saveas("%s/%s.dxf" % (folder, name))
        # The truth comes from the file as written, read back.
        with open("%s/%s.truth" % (folder, name), "w") as out:
            out.write(truth(ezdxf.readfile("%s/%s.dxf" % (folder, name)).modelspace()))


if __name__ == "__main__":
    main(sys.argv[1])
