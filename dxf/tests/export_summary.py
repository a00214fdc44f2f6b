"""Reads a DXF file with the other project's DXF library and prints what it
holds, one fact a line:
  AUDIT n                                   errors its auditor found
  Y name colour lineweight                  each layer
  E type layer colour linetype lineweight   each model-space entity, in order
  L x0 y0 x1 y1 / C cx cy r                 the model-space lines and circles
  D type type ...                           per DIMENSION: the kinds its block
                                            holds, a nested INSERT as
                                            INSERT:<kinds of its block>
  A type type ...                           the same per INSERT of an anonymous
                                            block, followed by
  P x y / S area                            its POINTs and its SOLIDs' areas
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
def details(block):
    for x in block if block is not None else []:
        if x.dxftype() == "POINT":
            print("P %.17g %.17g" % (x.dxf.location.x, x.dxf.location.y))
        elif x.dxftype() == "SOLID":
            v = [x.dxf.vtx0, x.dxf.vtx1, x.dxf.vtx3, x.dxf.vtx2]
            area = sum(v[i].x * v[(i + 1) % 4].y - v[(i + 1) % 4].x * v[i].y for i in range(4)) / 2
            print("S %.17g" % abs(area))


for e in msp:
    if e.dxftype() == "LINE":
        print("L %.17g %.17g %.17g %.17g" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == "CIRCLE":
        print("C %.17g %.17g %.17g" % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    elif e.dxftype() == "DIMENSION":
        block = doc.blocks.get(e.dxf.geometry)
        print("D " + " ".join(kinds(block, doc) if block is not None else ["MISSING"]))
        details(block)
    elif e.dxftype() == "INSERT" and e.dxf.name.startswith("*"):
        block = doc.blocks.get(e.dxf.name)
        print("A " + " ".join(kinds(block, doc) if block is not None else ["MISSING"]))
        details(block)
