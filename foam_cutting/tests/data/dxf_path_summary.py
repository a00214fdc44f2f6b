"""Prints what a carriage-path DXF holds, as ezdxf reads it: one line per
model-space entity with its type, colour and point count, after an audit."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if auditor.has_errors:
    print("audit errors:", len(auditor.errors))
    sys.exit(1)
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LWPOLYLINE":
        count = len(e)
    elif kind == "POLYLINE":
        count = len(e.vertices)
    elif kind == "LINE":
        count = 2
    else:
        count = 1
    print(kind, e.dxf.color, count)
