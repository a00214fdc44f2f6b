#!/usr/bin/env python3
"""Writes the DXF files of another project's DXF library that the tests read.

Run once with python3-ezdxf installed, from this folder; the files are kept in
the repository so that the tests do not need the library. The values here are
the ones the tests expect.
"""

import ezdxf


def common(msp, doc):
    doc.layers.add("PARTS", color=3)
    doc.layers.add("HOLES", color=1)
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "PARTS"})
    msp.add_line((100, 0), (100, 50), dxfattribs={"layer": "PARTS", "color": 5})
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "HOLES"})
    msp.add_arc((50, 25), 10, 0, 90, dxfattribs={"layer": "PARTS"})
    msp.add_polyline2d([(0, 60), (40, 60), (40, 80)], dxfattribs={"layer": "PARTS"})
    msp.add_text("Rib 3", dxfattribs={"layer": "0", "height": 2.5, "insert": (5, 5)})
    block = doc.blocks.new(name="MARK")
    block.add_line((-1, 0), (1, 0))
    block.add_line((0, -1), (0, 1))
    block.add_circle((0, 0), 0.5)
    msp.add_blockref("MARK", (70, 70), dxfattribs={"xscale": 2, "yscale": 2})


def r12():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    common(msp, doc)
    return doc


def r2000():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    common(msp, doc)
    msp.add_lwpolyline([(0, 100, 0, 0, 0.5), (10, 100, 0, 0, 0), (10, 110, 0, 0, 0)],
                       format="xyseb", dxfattribs={"layer": "PARTS"})
    msp.add_spline_control_frame([(0, 0), (10, 20), (30, 20), (40, 0)], degree=3,
                                 dxfattribs={"layer": "PARTS"})
    return doc


if __name__ == "__main__":
    r12().saveas("ezdxf_r12.dxf")
    r2000().saveas("ezdxf_r2000.dxf")
    r12().saveas("ezdxf_r12_binary.dxf", fmt="bin")
