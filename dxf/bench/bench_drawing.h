/*
 * Fills a DXF store in memory and saves it to a file, asking a callback for the kind, position and
 * layer of each entity. Sizes are fixed per kind, so the callback alone decides how the file
 * varies.
 */
#pragma once
// The synthetic drawing the DXF benchmarks read and write: a store of lines,
// arcs, circles and bulged polylines on three layers, saved as a DXF file.

#include <functional>
#include <string>

#include "dxf/dxf_writer.h"

namespace dxf_bench {

enum class BenchKind { Line, Arc, Circle, Polyline };

struct BenchEntity {
  BenchKind kind;
  double x, y;
  int layer;  // 0..2
};

// Calls entityAt once per index, from 0 to count - 1. Table records go in first, because layers
// need the linetype's id and entities need a layer's.
inline void WriteBenchDrawing(const std::string& file, int count, const std::function<BenchEntity(int)>& entityAt) {
  DxfStorePtr s = DxfStoreCreate();
  DxfLinetypeRecord lt;
  lt.name = "Continuous";
  const uint32_t continuous = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, lt);
  uint32_t layers[3];
  for (int i = 0; i < 3; ++i) {
    DxfLayerRecord l;
    // Takes one letter of the literal, so the layers are named L, A and P.
    l.name = std::string(1, "LAP"[i]);
    l.linetypeId = continuous;
    layers[i] = DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, l);
  }
  for (int i = 0; i < count; ++i) {
    const BenchEntity e = entityAt(i);
    const double x = e.x, y = e.y;
    DxfEntityHeader h;
    h.layerId = layers[e.layer];
    switch (e.kind) {
      case BenchKind::Line:
        h.kind = DxfStoreKind::Line;
        DxfStoreAddEntity(s.get(), 0, h, DxfLineData{{x, y, 0}, {x + 7.5, y + 3.25, 0}});
        break;
      case BenchKind::Arc:
        h.kind = DxfStoreKind::Arc;
        DxfStoreAddEntity(s.get(), 0, h, DxfArcData{{x, y, 0}, 4.5, 15.0, 255.0});
        break;
      case BenchKind::Circle:
        h.kind = DxfStoreKind::Circle;
        DxfStoreAddEntity(s.get(), 0, h, DxfCircleData{{x, y, 0}, 2.75});
        break;
      case BenchKind::Polyline: {
        h.kind = DxfStoreKind::Polyline;
        DxfPolylineData p;
        // The last number is the bulge: 0.25 bends the second segment into an arc of 4 x
        // atan(0.25), about 56 degrees.
        p.vertices = {{x, y, 0, 0}, {x + 5, y, 0, 0.25}, {x + 5, y + 4, 0, 0}};
        DxfStoreAddEntity(s.get(), 0, h, p);
        break;
      }
    }
  }
  DxfSaveDrawing(s.get(), file, nullptr);
}

}  // namespace dxf_bench
