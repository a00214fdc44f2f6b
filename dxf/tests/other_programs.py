"""DXF files as other programs write them, made with another project's DXF
library, and that library's own reading of a file.

Usage:
  other_programs.py make FOLDER   writes NAME.dxf for every case below and,
                                  beside each, NAME.truth: the library's
                                  reading of it
  other_programs.py read FILE     prints the library's reading of FILE

A reading is one fact a line, model space only, in drawing coordinates:
  AUDIT n                  errors the library's auditor found
  RAW kind n               model-space entities of a kind as read, before the
                           auditor removes what it finds broken
  COUNT kind n             model-space entities of a kind
  T x y height text        a TEXT or MTEXT: insertion point, height, plain text
  L x0 y0 x1 y1            a LINE
  C x y r                  a CIRCLE, its centre placed by its own plane
  I name x y               an INSERT or MINSERT cell, placed
  A tag value              an ATTRIB of the INSERT before it
  AT tag x y height        an ATTRIB's insertion point and height, one for each
                           cell of a MINSERT
  TA h x0 y0 x1 y1         the TEXT before, ALIGNED (h 3) or FIT (h 5): its two points
  SF i x y                 a point of the library's flattening of SPLINE i (from 0)
                           within 0.001 of the curve
  Y name                   a layer
  DIMTXT name value        a dimension style's text height (header's when absent)
"""

import re
import sys

import ezdxf


def decode_dxf_unicode(text):
    # The library keeps these escapes as they stand in names and texts.
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def mtext_columns(folder):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_mtext_static_columns(
        ["Column one", "Column two"], width=40, gutter_width=2, height=30,
        dxfattribs={"insert": (68.1, 121.8), "char_height": 3.5})
    doc.saveas(folder + "/mtext_columns.dxf")


def paper_space(folder):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (10, 0))
    paper = doc.layout("Layout1")
    paper.add_line((0, 0), (297, 0))
    paper.add_line((0, 0), (0, 210))
    doc.saveas(folder + "/paper_space.dxf")


def binary(folder):
    for version, name in (("R12", "binary_r12"), ("R2000", "binary_r2000")):
        doc = ezdxf.new(version)
        msp = doc.modelspace()
        msp.add_line((1, 2), (3, 4))
        msp.add_circle((5, 6), 7)
        msp.add_text("Rib 7", dxfattribs={"insert": (8, 9), "height": 2.5})
        doc.saveas(folder + "/" + name + ".dxf", fmt="bin")


def dimension_in_block(folder):
    doc = ezdxf.new("R2000", setup=True)
    # The block comes first; its dimension's anonymous block is made after it.
    frame = doc.blocks.new("FRAME")
    frame.add_line((0, 0), (40, 0))
    dim = frame.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(40, 0))
    dim.render()
    doc.modelspace().add_blockref("FRAME", (100, 50))
    doc.saveas(folder + "/dimension_in_block.dxf")


def header_dimtxt(folder):
    doc = ezdxf.new("R2000")
    doc.header["$DIMTXT"] = 0.18
    dim = doc.modelspace().add_linear_dim(base=(0, 3), p1=(0, 0), p2=(4, 0))
    dim.render()
    path = folder + "/header_dimtxt.dxf"
    doc.saveas(path)
    # The library always writes the style's text height; other programs
    # leave it to the header. Its pair goes from every DIMSTYLE entry.
    with open(path, encoding="cp1252", newline="") as f:
        lines = f.read().split("\n")
    out, in_style, i = [], False, 0
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1]
        if code == "0":
            in_style = value.strip() == "DIMSTYLE"
        if not (in_style and code == "140"):
            out += [lines[i], value]
        i += 2
    out += lines[i:]
    with open(path, "w", encoding="cp1252", newline="") as f:
        f.write("\n".join(out))


def text_height(folder):
    doc = ezdxf.new("R12")
    doc.modelspace().add_text("Rib 7", dxfattribs={"insert": (10, 20), "height": 2.5})
    doc.saveas(folder + "/text_height.dxf")


def unicode_names(folder):
    doc = ezdxf.new("R2000")
    doc.layers.new("ΛΑΓΕΡÄÜÖ")
    msp = doc.modelspace()
    msp.add_text("45° ±0.1 Λ", dxfattribs={"insert": (0, 0), "height": 2, "layer": "ΛΑΓΕΡÄÜÖ"})
    # A colour code without its ";" before the text it colours.
    msp.add_mtext("\\C1Red\\PNext", dxfattribs={"insert": (0, 10), "char_height": 2})
    doc.saveas(folder + "/unicode_names.dxf")


def attributes_and_grid(folder):
    doc = ezdxf.new("R2000")
    tag = doc.blocks.new("TAGGED")
    tag.add_line((0, 0), (4, 0))
    tag.add_attdef("NAME", (0, 1), dxfattribs={"height": 1})
    tag.add_attdef("PART", (0, 3), dxfattribs={"height": 1})
    cell = doc.blocks.new("CELL")
    cell.add_circle((0, 0), 0.5)
    msp = doc.modelspace()
    ref = msp.add_blockref("TAGGED", (10, 20))
    ref.add_auto_attribs({"NAME": "Rib 7", "PART": "Spar"})
    grid = msp.add_blockref("CELL", (100, 100))
    grid.grid(size=(5, 5), spacing=(3, 2))
    doc.saveas(folder + "/attributes_and_grid.dxf")


def planes(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_circle((5, 2), 1, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle((5, 2), 1, dxfattribs={"extrusion": (0, 1, 0)})
    msp.add_circle((7, 8), 0)
    msp.add_circle((1, 1), 2)
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)
    doc.saveas(folder + "/planes.dxf")


def text_and_mtext_height(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_text("Rib 7", dxfattribs={"insert": (10, 20), "height": 2.5})
    msp.add_mtext("Spar cap", dxfattribs={"insert": (30, 40), "char_height": 2.5})
    doc.saveas(folder + "/text_and_mtext_height.dxf")


def dimensions_without_blocks(folder):
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    for i in range(7):
        msp.add_linear_dim(base=(30 * i, 10), p1=(30 * i, 0), p2=(30 * i + 20, 0)).render()
    for i in range(4):
        msp.add_line((5 * i, -5), (5 * i, -5))
    msp.add_line((0, -10), (50, -10))
    doc.layers.add("HIDDEN").off()
    msp.add_line((0, -20), (50, -20), dxfattribs={"layer": "HIDDEN"})
    # A writer that gives each dimension a block name it never writes.
    for block in [b for b in doc.blocks if b.name.startswith("*D")]:
        doc.blocks.delete_block(block.name, safe=False)
    doc.saveas(folder + "/dimensions_without_blocks.dxf")


def polyface(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)])
    mesh.append_face([(10, 0, 0), (20, 0, 0), (20, 10, 5)])
    msp.add_line((0, 20), (20, 20))
    doc.saveas(folder + "/polyface.dxf")


def aligned_and_fit(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    from ezdxf.enums import TextEntityAlignment
    msp.add_text("Aligned", dxfattribs={"height": 2.5}).set_placement(
        (10, 10), (40, 25), align=TextEntityAlignment.ALIGNED)
    msp.add_text("Fit", dxfattribs={"height": 2.5}).set_placement(
        (10, 40), (50, 40), align=TextEntityAlignment.FIT)
    doc.saveas(folder + "/aligned_and_fit.dxf")


def mtext_wrapped(folder):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_mtext(
        "Spar caps of spruce run root to tip\\PLast", dxfattribs={"insert": (0, 50), "char_height": 2.5, "width": 30})
    doc.saveas(folder + "/mtext_wrapped.dxf")


def attributes_drawn(folder):
    doc = ezdxf.new("R2000")
    title = doc.blocks.new("TITLE")
    title.add_lwpolyline([(0, 0), (60, 0), (60, 20), (0, 20)], close=True)
    title.add_attdef("DATE", (5, 5), dxfattribs={"height": 4})
    ref = doc.modelspace().add_blockref("TITLE", (100, 50))
    ref.add_auto_attribs({"DATE": "21/04/2020"})
    # Flags in a grid of 2 x 2, each cell showing the label.
    flag = doc.blocks.new("FLAG")
    flag.add_line((0, 0), (0, 6))
    flag.add_attdef("LABEL", (1, 4), dxfattribs={"height": 1.5})
    grid = doc.modelspace().add_blockref("FLAG", (200, 50))
    grid.add_auto_attribs({"LABEL": "F1"})
    grid.grid(size=(2, 2), spacing=(10, 8))
    doc.saveas(folder + "/attributes_drawn.dxf")


def control_splines(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    # Knots not evenly spaced, and a rational one whose weights pull it.
    msp.add_open_spline([(0, 0), (10, 20), (30, -10), (50, 15), (70, 0)], degree=3,
                        knots=[0, 0, 0, 0, 1, 4, 4, 4, 4])
    msp.add_rational_spline([(0, 40), (20, 70), (40, 40), (60, 70)], weights=[1, 4, 0.5, 1], degree=2)
    doc.saveas(folder + "/control_splines.dxf")


def plain(text):
    return text.replace("\n", " ").replace("\r", " ")


def read(path, out):
    doc = ezdxf.readfile(path)
    raw = {}
    for e in doc.modelspace():
        raw[e.dxftype()] = raw.get(e.dxftype(), 0) + 1
    for kind in sorted(raw):
        print("RAW", kind, raw[kind], file=out)
    auditor = doc.audit()
    for error in auditor.errors:
        print("ERROR", error.message, file=out)
    print("AUDIT", len(auditor.errors), file=out)
    for layer in doc.layers:
        print("Y", decode_dxf_unicode(layer.dxf.name), file=out)
    header_dimtxt = doc.header.get("$DIMTXT", 2.5)
    for style in doc.dimstyles:
        print("DIMTXT", style.dxf.name, "%.17g" % style.dxf.get("dimtxt", header_dimtxt), file=out)
    counts = {}
    msp = doc.modelspace()
    for e in msp:
        kind = e.dxftype()
        counts[kind] = counts.get(kind, 0) + 1
        if kind == "TEXT":
            p = e.dxf.insert
            text = decode_dxf_unicode(e.dxf.text)
            print("T %.17g %.17g %.17g %s" % (p.x, p.y, e.dxf.height, plain(text)), file=out)
            if e.dxf.halign in (3, 5):
                q = e.dxf.align_point
                print("TA %d %.17g %.17g %.17g %.17g" % (e.dxf.halign, p.x, p.y, q.x, q.y), file=out)
        elif kind == "MTEXT":
            p = e.dxf.insert
            print("T %.17g %.17g %.17g %s" % (p.x, p.y, e.dxf.char_height, plain(e.plain_text())), file=out)
        elif kind == "SPLINE":
            for q in e.flattening(0.001):
                print("SF %d %.17g %.17g" % (counts[kind] - 1, q.x, q.y), file=out)
        elif kind == "LINE":
            print("L %.17g %.17g %.17g %.17g" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y), file=out)
        elif kind == "CIRCLE":
            c = e.ocs().to_wcs(e.dxf.center)
            print("C %.17g %.17g %.17g" % (c.x, c.y, e.dxf.radius), file=out)
        elif kind == "INSERT":
            cells = list(e.multi_insert()) if e.mcount > 1 else [e]
            for ref in cells:
                p = ref.dxf.insert
                print("I %s %.17g %.17g" % (ref.dxf.name, p.x, p.y), file=out)
            for a in e.attribs:
                print("A %s %s" % (a.dxf.tag, a.dxf.text), file=out)
            for ref in cells:
                for a in ref.attribs:
                    p = a.dxf.insert
                    print("AT %s %.17g %.17g %.17g" % (a.dxf.tag, p.x, p.y, a.dxf.height), file=out)
    for kind in sorted(counts):
        print("COUNT", kind, counts[kind], file=out)


def main():
    if sys.argv[1] == "make":
        folder = sys.argv[2]
        cases = [mtext_columns, paper_space, binary, dimension_in_block, header_dimtxt, text_height,
                 unicode_names, attributes_and_grid, planes, text_and_mtext_height, dimensions_without_blocks, polyface,
                 aligned_and_fit, mtext_wrapped, attributes_drawn, control_splines]
        for case in cases:
            case(folder)
            names = ["binary_r12", "binary_r2000"] if case is binary else [case.__name__]
            for name in names:
                with open(folder + "/" + name + ".truth", "w", encoding="utf-8") as out:
                    read(folder + "/" + name + ".dxf", out)
    else:
        read(sys.argv[2], sys.stdout)


main()
