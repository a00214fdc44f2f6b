"""Reads a DXF file with the other project's DXF library and prints what it
holds, one fact a line:
  AUDIT n                                   errors its auditor found
  Y name colour lineweight                  each layer
  E type layer colour linetype lineweight   each model-space entity, in order
  L x0 y0 x1 y1 / C cx cy r                 the model-space lines and circles
  D type type ...                           per DIMENSION: the kinds its block
                                            holds, a nested INSERT as
                                            INSERT:<kinds of its block>
"""

import sys

import ezdxf


def kinds(layout, doc):
    out = []
    for e in layout:
        kind = e.dxftype()
        if kind == "INSERT":
            block = doc.blocks.get(e.dxf.name)
            inner = "+".join(sorted(x.dxftype() for x in block)) if block is not None else "MISSING"
            kind = "INSERT:" + inner
        out.append(kind)
    return sorted(out)


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for error in auditor.errors:
    print("ERROR", error.message)
print("AUDIT", len(auditor.errors))
for layer in doc.layers:
    print("Y", layer.dxf.name, layer.dxf.color, layer.dxf.get("lineweight", -3))
msp = doc.modelspace()
for e in msp:
    print("E", e.dxftype(), e.dxf.layer, e.dxf.color, e.dxf.linetype, e.dxf.get("lineweight", -1))
for e in msp:
    if e.dxftype() == "LINE":
        print("L %.17g %.17g %.17g %.17g" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == "CIRCLE":
        print("C %.17g %.17g %.17g" % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    elif e.dxftype() == "DIMENSION":
        block = doc.blocks.get(e.dxf.geometry)
        print("D " + " ".join(kinds(block, doc) if block is not None else ["MISSING"]))
