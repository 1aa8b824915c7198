#!/usr/bin/env python3
"""Reads a DXF file with ezdxf (a reader of its own, not ours), audits it and lists its
polylines, one a line: layer, whether it is a 3D polyline, the vertex count, then x y z of
each vertex. Exits 2 when the audit finds errors, 3 when the file cannot be read."""
import sys

import ezdxf

try:
    doc = ezdxf.readfile(sys.argv[1])
except (IOError, ezdxf.DXFStructureError) as e:
    print("UNREADABLE", e)
    sys.exit(3)
auditor = doc.audit()
if auditor.has_errors:
    for error in auditor.errors:
        print("AUDIT", error)
    sys.exit(2)
for e in doc.modelspace():
    if e.dxftype() != "POLYLINE":
        print("OTHER", e.dxftype())
        continue
    points = [v.dxf.location for v in e.vertices]
    print(e.dxf.layer, int(e.is_3d_polyline), len(points),
          " ".join(f"{p.x!r} {p.y!r} {p.z!r}" for p in points))
