/*
 * Test support that paints a small DXF store into a painter which logs calls instead of drawing. A
 * test fills the store through the fixture's Add helpers, calls Paint, then reads the log as
 * counts, points or colours. The view lives in the store, while the log and the current pen and
 * brush live in the painter, so a test that paints several cases resets both between them.
 */
#pragma once
// A store with a view of known scale, and a painter that records what the
// DXF painter asks of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/tests/recording_painter.h"
#include "dxf/dxf_painter.h"
#include "dxf/dxf_store.h"

namespace dxf::testing {

// Every call that leaves ink or sets a pen, in order.
class TracePainter : public display::testing::RecordingPainter {
 public:
  enum class Op { Move, Line, Pixel, Pen, Polygon };
  struct Call {
    Op op;
    display::DevicePoint at;
    ColorRef colour = 0;
    int width = 0;
  };
  void MoveTo(int x, int y) override {
    RecordingPainter::MoveTo(x, y);
    calls.push_back({Op::Move, {x, y}});
  }
  void LineTo(int x, int y) override {
    RecordingPainter::LineTo(x, y);
    // Lines carry the pen colour in force at that moment, so a test can read a line's colour
    // without replaying the Pen calls before it.
    calls.push_back({Op::Line, {x, y}, pen});
  }
  void SetPixel(int x, int y, ColorRef c) override { calls.push_back({Op::Pixel, {x, y}, c}); }
  void SetPen(display::PenStyle, int width, ColorRef c) override {
    pen = c;
    calls.push_back({Op::Pen, {}, c, width});
  }
  void SetBrush(ColorRef c) override { brush = c; }
  // The ring counts are dropped, so the points of a call with several rings land in one flat
  // vector.
  void PolyPolygon(std::span<const display::DevicePoint> points, std::span<const int>) override {
    polygons.emplace_back(points.begin(), points.end());
    calls.push_back({Op::Polygon, points.empty() ? display::DevicePoint{} : points[0], brush});
  }
  int Count(Op op) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op;
    return n;
  }
  // Pixels and polygons are left out, so one line gives two points and a connected path of n
  // chords gives n + 1.
  std::vector<display::DevicePoint> Points() const {
    std::vector<display::DevicePoint> p;
    for (const Call& c : calls)
      if (c.op == Op::Move || c.op == Op::Line) p.push_back(c.at);
    return p;
  }
  std::vector<Call> calls;
  std::vector<std::vector<display::DevicePoint>> polygons;
  ColorRef pen = 0, brush = 0;
};

// A 1000 x 1000 pixel view of the drawing from (0, 0), s pixels a unit.
inline DxfView ViewAt(double s, int side = 1000) {
  DxfView v;
  v.valid = 1;
  v.left = 0, v.top = 0, v.right = side, v.bottom = side;
  v.scale1 = s, v.scale2 = 1;
  // The clip window is in drawing units: 1000 pixels at scale 10 cover 100 units. Device y runs
  // downwards, so y = 10 then lands on row 900.
  v.clipXMin = 0, v.clipYMin = 0, v.clipXMax = side / s, v.clipYMax = side / s;
  v.lineweightDivisor = 1;
  return v;
}

class PaintFixture : public ::testing::Test {
 protected:
  PaintFixture() : store(DxfStoreCreate()) { DxfSetView(store.get(), ViewAt(1)); }

  // A layer needs a linetype of the store: CONTINUOUS unless given.
  uint32_t AddLayer(const std::string& name, int colour, uint32_t linetype = 0, uint8_t flags = 0, uint32_t on = 1) {
    // 0 means no linetype was given. CONTINUOUS is looked up first, so that later layers share the
    // record the first one created.
    if (linetype == 0) {
      const DxfLinetypeRecord* continuous = DxfStoreLinetypeByName(store.get(), "CONTINUOUS");
      linetype = continuous ? continuous->id : AddLinetype("CONTINUOUS", {});
    }
    DxfLayerRecord layer;
    layer.name = name, layer.colour = static_cast<int16_t>(colour), layer.linetypeId = linetype;
    layer.flags = flags, layer.on = on;
    const uint32_t id = DxfStoreAddTableRecord(store.get(), DxfTableKind::Layer, layer);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_NE(id, 0u) << "layer " << name << " refused";
    return id;
  }
  uint32_t AddLinetype(const std::string& name, std::vector<double> elements) {
    DxfLinetypeRecord lt;
    lt.name = name;
    lt.elementCount = static_cast<int16_t>(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
      lt.elements[i] = elements[i];
      // Gaps are negative, so absolute values are summed: {3, -1} gives a pattern length of 4.
      lt.patternLength += std::abs(elements[i]);
    }
    return DxfStoreAddTableRecord(store.get(), DxfTableKind::Linetype, lt);
  }
  uint32_t AddBlock(const std::string& name, DxfPoint3 base = {}) {
    DxfBlockRecord b;
    b.name = name, b.base = base;
    return DxfStoreAddBlock(store.get(), b);
  }
  // Adds to model space (block 0) or a block; colour 256 and no layer unless given.
  uint32_t Add(DxfStoreKind kind, const DxfPayload& payload, uint32_t block = 0, int colour = 7, uint32_t layer = 0,
               uint32_t linetype = 0) {
    DxfEntityHeader h;
    h.kind = kind, h.colour = static_cast<int16_t>(colour), h.layerId = layer, h.linetypeId = linetype;
    return DxfStoreAddEntity(store.get(), block, h, payload);
  }
  uint32_t AddLine(double x0, double y0, double x1, double y1, uint32_t block = 0, int colour = 7,
                   uint32_t layer = 0, uint32_t linetype = 0) {
    return Add(DxfStoreKind::Line, DxfLineData{{x0, y0, 0}, {x1, y1, 0}}, block, colour, layer, linetype);
  }
  uint32_t AddInsert(const std::string& block, DxfPoint3 at, uint32_t into = 0, double rotation = 0,
                     double sx = 1, double sy = 1, int colour = 7) {
    DxfInsertData ins;
    // The block is referred to by name only, so a reference may be added before its block exists,
    // or to the block that holds it.
    ins.insertion = at, ins.blockName = block, ins.rotation = rotation, ins.scaleX = sx, ins.scaleY = sy;
    return Add(DxfStoreKind::Insert, ins, into, colour);
  }
  void SetView(const DxfView& v) { DxfSetView(store.get(), v); }
  int Paint() { return DxfPaintDrawing(store.get(), painter); }

  // Replacing the store also discards its view, so SetView must follow before the next Paint.
  DxfStorePtr store;
  TracePainter painter;
};

}  // namespace dxf::testing
