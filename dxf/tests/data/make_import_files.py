#!/usr/bin/env python3
"""Writes the DXF files of the import tests with another project's DXF library.

Run with the system's python3 (python3-ezdxf installed) from this folder; the
files are kept in the repository, so the tests do not need the library. Every
file holds the same drawing, as far as its version has the entity kinds.
"""

import ezdxf


def fill(doc):
    modern = doc.dxfversion > "AC1009"
    doc.layers.add("PARTS", color=3, linetype="DASHED")
    doc.layers.add("HOLES", color=1)
    doc.layers.add("FROZEN", color=2).freeze()
    doc.layers.add("OFF", color=4).off()
    msp = doc.modelspace()
    weight = {"lineweight": 35} if modern else {}
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "PARTS", **weight})
    msp.add_line((100, 0), (100, 50), dxfattribs={"layer": "PARTS", "color": 5, "linetype": "CENTER"})
    msp.add_line((0, 0), (0, 0), dxfattribs={"layer": "PARTS"})  # no length: skipped
    msp.add_line((5, 5), (6, 6), dxfattribs={"layer": "FROZEN"})
    msp.add_line((5, 5), (7, 7), dxfattribs={"layer": "OFF"})
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "HOLES"})
    msp.add_arc((50, 25), 10, 0, 90, dxfattribs={"layer": "PARTS"})
    msp.add_polyline2d([(0, 60, 0, 0, 0.5), (40, 60, 0, 0, 0), (40, 80, 0, 0, 0)], format="xyseb",
                       close=True, dxfattribs={"layer": "PARTS"})
    msp.add_text("Rib 3", dxfattribs={"layer": "PARTS", "height": 2.5, "insert": (5, 5), "color": 6})
    msp.add_text("Spar", dxfattribs={"height": 2.0}).set_pos((50, 50), align="MIDDLE_CENTER")
    inner = doc.blocks.new(name="DOT")
    inner.add_circle((0, 0), 0.5, dxfattribs={"color": 0})
    outer = doc.blocks.new(name="MARK")
    outer.add_line((-1, 0), (1, 0))
    outer.add_line((0, -1), (0, 1))
    outer.add_blockref("DOT", (0, 0))
    msp.add_blockref("MARK", (70, 70), dxfattribs={"xscale": 2, "yscale": 2, "color": 1})
    msp.add_blockref("MARK", (80, 70))
    dim = msp.add_linear_dim(base=(50, 80), p1=(0, 50), p2=(100, 50), dimstyle="EZDXF")
    dim.render()
    dim = msp.add_linear_dim(base=(0, -20), p1=(0, 0), p2=(100, 40), angle=30, dimstyle="EZDXF")
    dim.render()
    dim = msp.add_aligned_dim(p1=(0, 0), p2=(30, 40), distance=5, dimstyle="EZDXF")
    dim.render()
    dim = msp.add_radius_dim(center=(20, 20), radius=5, angle=45, dimstyle="EZDXF")
    dim.render()
    dim = msp.add_diameter_dim(center=(20, 20), radius=5, angle=30, dimstyle="EZDXF")
    dim.render()
    if modern:
        dim = msp.add_angular_dim_3p(base=(60, 40), center=(50, 25), p1=(60, 25), p2=(50, 35),
                                     dimstyle="EZDXF")
        dim.render()
        msp.add_ellipse((150, 20), major_axis=(20, 10), ratio=0.5, dxfattribs={"layer": "PARTS"})
        msp.add_ellipse((150, 60), major_axis=(20, 0), ratio=0.5, start_param=0, end_param=3.14159,
                        dxfattribs={"layer": "PARTS"})
        msp.add_lwpolyline([(0, 100, 0, 0, 0.5), (10, 100, 0, 0, 0), (10, 110, 0, 0, 0)], format="xyseb",
                           dxfattribs={"layer": "PARTS", "lineweight": 50})
        msp.add_spline_control_frame([(0, 0), (10, 20), (30, 20), (40, 0)], degree=3,
                                     dxfattribs={"layer": "PARTS"})
        spline = msp.add_spline(dxfattribs={"layer": "HOLES"})
        spline.control_points = [(200, 0, 0), (210, 20, 0), (230, 20, 0), (240, 0, 0)]
        spline.knots = [0, 0, 0, 0, 1, 1, 1, 1]
        spline.dxf.degree = 3
        msp.add_mtext("Wing root\\PSpar at \\fArial;25%\\Pend", dxfattribs={"layer": "HOLES", "char_height": 3,
                                                                         "insert": (0, 150)})
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)


if __name__ == "__main__":
    for version, name in [("R12", "import_r12.dxf"), ("R2000", "import_r2000.dxf"),
                          ("R2010", "import_r2010.dxf"), ("R2018", "import_r2018.dxf")]:
        doc = ezdxf.new(version, setup=True)
        fill(doc)
        doc.saveas(name)
