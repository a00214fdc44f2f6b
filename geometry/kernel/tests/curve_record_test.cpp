#include "geometry/kernel/geo_curve.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_vertex_array.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

class CurveRecord : public GeoToleranceTest {
 protected:
  void SetUp() override {
    GeoToleranceTest::SetUp();
    curves_ = GeoCurvePoolLive();
    lines_ = GeoLinePoolLive();
    arcs_ = GeoArcPoolLive();
  }
  // Every test must give back every record it took.
  void TearDown() override {
    EXPECT_EQ(GeoCurvePoolLive(), curves_);
    EXPECT_EQ(GeoLinePoolLive(), lines_);
    EXPECT_EQ(GeoArcPoolLive(), arcs_);
    GeoToleranceTest::TearDown();
  }
  int curves_ = 0, lines_ = 0, arcs_ = 0;
};

GeoCurvePtr MakeCircle() {
  GeoCurvePtr curve = NewCurveRecord();
  GeoArcPtr arc = AllocArcGeom();
  *arc = GeoArc{1, 0, 1, -1, 0, 0};
  curve->kind = GeoKindArc;
  curve->geom = arc.release();
  curve->start = {0, 0, 0};
  curve->end = {2, 1, 0};
  curve->bounds = {-1, -1, 1, 1};
  curve->user = 77;
  return curve;
}

GeoCurvePtr MakeSpline(int n, int order) {
  GeoCurvePtr curve = NewCurveRecord();
  GeoSplinePtr spline = NewSplineGeom(n, order);
  for (int i = 0; i < 3 * n; ++i) spline->poles[i] = i + 0.5;
  for (int i = 0; i < n + order; ++i) spline->knots[i] = i;
  spline->offset = 0.25;
  curve->kind = GeoKindSpline;
  curve->geom = spline.release();
  return curve;
}

TEST_F(CurveRecord, AllocBlockOfZeroGivesThirtyTwoBytes) {
  void* block = AllocBlock(0);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(malloc_usable_size(block), 32u);
  std::memset(block, 0xab, 32);
  FreeBlock(block);
  FreeBlock(nullptr);
}

// Call-local blocks pass between the two caches: whichever frees a block,
// every block handed out again holds the size asked for.
TEST_F(CurveRecord, ScratchAndSmallBlocksMixWithoutShrinking) {
  const std::size_t sizes[] = {0, 8, 24, 40, 56, 72, 100, 280, 4000};
  std::vector<void*> blocks;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : sizes)
      for (int i = 0; i < 50; ++i) {
        void* b = (i + round) % 2 ? AllocScratchBlock(size) : AllocBlock(size);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(malloc_usable_size(b), size == 0 ? 32u : size) << "size " << size;
        std::memset(b, 0x5a, size == 0 ? 32 : size);
        blocks.push_back(b);
      }
    // Freed by the other side, by size or by usable size.
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const std::size_t size = sizes[(k / 50) % (sizeof sizes / sizeof sizes[0])];
      if (k % 3 == 0)
        FreeScratchBlock(blocks[k], size);
      else if (k % 3 == 1)
        FreeSizedBlock(blocks[k], size);
      else
        FreeBlock(blocks[k]);
    }
    blocks.clear();
  }
  FreeScratchBlock(nullptr, 8);
}

// Record blocks of every class, freed by each of the three free functions,
// are whole blocks that no two records share, and come back for reuse.
TEST_F(CurveRecord, RecordBlocksStayApartThroughEveryFree) {
  const std::size_t sizes[] = {0, 8, 24, 56, 72, 168, 279, 400};
  const std::int64_t start = GeoRecordBytesInUse();
  for (int round = 0; round < 3; ++round) {
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (std::size_t size : sizes)
      for (int i = 0; i < 300; ++i) {
        auto* b = static_cast<unsigned char*>(AllocRecordBlock(size));
        ASSERT_NE(b, nullptr);
        const std::size_t n = size == 0 ? 32 : size;
        std::memset(b, static_cast<int>(blocks.size() % 251), n);
        blocks.emplace_back(b, n);
      }
    if (GeoRecordBytesInUse() != start) {  // no change where records are plain heap blocks
      EXPECT_GE(GeoRecordBytesInUse() - start, static_cast<std::int64_t>(300 * (32 + 8 + 24 + 56 + 72 + 168)));
    }
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const unsigned char want = static_cast<unsigned char>(k % 251);
      for (std::size_t j = 0; j < blocks[k].second; ++j)
        ASSERT_EQ(blocks[k].first[j], want) << "block " << k << " byte " << j;
    }
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      if (k % 3 == 0)
        FreeBlock(blocks[k].first);
      else if (k % 3 == 1)
        FreeSizedBlock(blocks[k].first, blocks[k].second);
      else
        FreeScratchBlock(blocks[k].first, blocks[k].second);
    }
    EXPECT_EQ(GeoRecordBytesInUse(), start);
  }
}

// Records freed in any order come back dense, chunk after chunk: a large
// result freed out of order would otherwise hand the next call's records out
// scattered over all of it, and every walk of them misses the cache.
TEST_F(CurveRecord, FreedRecordsComeBackInChunks) {
  const std::int64_t start = GeoRecordBytesInUse();
  constexpr int kCount = 20000;
  constexpr std::size_t kSize = 40;
  std::vector<void*> blocks(kCount);
  for (void*& b : blocks) ASSERT_NE(b = AllocRecordBlock(kSize), nullptr);
  if (GeoRecordBytesInUse() == start) {
    for (void* b : blocks) FreeSizedBlock(b, kSize);
    GTEST_SKIP() << "records are plain heap blocks in this build";
  }
  std::vector<void*> shuffled = blocks;
  unsigned seed = 12345;
  for (int i = kCount - 1; i > 0; --i) {
    seed = seed * 1103515245 + 12345;
    std::swap(shuffled[i], shuffled[(seed >> 8) % static_cast<unsigned>(i + 1)]);
  }
  for (void* b : shuffled) FreeSizedBlock(b, kSize);
  std::vector<void*> again(kCount);
  int jumps = 0, backward = 0;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_NE(again[i] = AllocRecordBlock(kSize), nullptr);
    if (i > 0) {
      const auto d = reinterpret_cast<std::intptr_t>(again[i]) - reinterpret_cast<std::intptr_t>(again[i - 1]);
      if (d > 65536 || d < -65536) ++jumps;
      else if (d < 0) ++backward;
    }
  }
  // About one jump a chunk, where a single list of the shuffled blocks jumps at most steps.
  EXPECT_LT(jumps, kCount / 20);
  // Within a chunk they come in address order, not in the shuffled order they were freed.
  EXPECT_LT(backward, kCount / 20);
  // The freed records are used again; what is left of a fresh chunk, and a
  // few others freed before, may come first.
  std::sort(blocks.begin(), blocks.end());
  const auto reused = std::count_if(again.begin(), again.end(),
                                    [&](void* b) { return std::binary_search(blocks.begin(), blocks.end(), b); });
  EXPECT_GT(reused, kCount - 65536 / static_cast<int>(kSize) - kCount / 50);
  for (void* b : again) FreeSizedBlock(b, kSize);
  EXPECT_EQ(GeoRecordBytesInUse(), start);
}

// Records made on one thread may be freed on another, and the records of a
// thread that has exited are used again.
TEST_F(CurveRecord, RecordsCrossThreadsAndOutliveTheirThread) {
  std::vector<GeoCurve*> made(2000, nullptr);
  std::thread maker([&] {
    for (GeoCurve*& c : made) c = NewLine({0, 0}, {1, 1}).release();
  });
  maker.join();
  std::thread freer([&] {
    for (GeoCurve* c : made) FreeCurve(c);
    // Kept by this thread until it exits, then handed on.
    for (int i = 0; i < 100; ++i) FreeCurve(NewLine({0, 0}, {2, 2}).release());
  });
  freer.join();
  std::vector<GeoCurvePtr> again;
  for (int i = 0; i < 3000; ++i) {
    again.push_back(NewLine({double(i), 0}, {double(i), 1}));
    ASSERT_TRUE(again.back());
  }
  for (int i = 0; i < 3000; ++i) {
    GeoPoint s{};
    ASSERT_TRUE(GetCurveStartPoint(again[i].get(), &s));
    EXPECT_EQ(s.x, double(i));
  }
}

TEST_F(CurveRecord, PointerTableFreesEntriesAndClearsPointer) {
  EXPECT_EQ(NewPointerTable(0), nullptr);
  void** table = NewPointerTable(3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[2], nullptr);
  table[1] = AllocBlock(8);
  static int destroyed = 0;
  destroyed = 0;
  FreePointerTable(&table, 3, [](void*) { ++destroyed; });
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(CurveRecord, NewRecordIsAnEmptyLine) {
  GeoCurvePtr curve = NewCurveRecord();
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->kind, GeoKindLine);
  EXPECT_EQ(curve->geom, nullptr);
  EXPECT_EQ(curve->user, 0);
  EXPECT_EQ(GeoCurvePoolLive(), curves_ + 1);
}

// A full polyline is made without a call while the fresh room lasts and the
// general way when it runs out or the array has spare vertices: thousands in
// a row cross every chunk end, and each must be the same record, counted once
// and freed whole.
TEST_F(CurveRecord, PolylineRecordsAreTheSameEveryWay) {
  struct Case {
    int capacity, count;
  };
  for (const Case& k : {Case{2, 2}, Case{8, 8}, Case{11, 11}, Case{12, 12}, Case{40, 40}, Case{5, 1}, Case{4, 0}}) {
    std::vector<GeoCurvePtr> made;
    for (int i = 0; i < 3000; ++i) {
      GeoCurvePtr curve = NewPolylineCurveRecord(k.capacity, k.count);
      ASSERT_TRUE(curve) << k.capacity << " " << k.count << " at " << i;
      const GeoPolyline* polyline = CurvePolyline(curve.get());
      ASSERT_TRUE(polyline);
      const bool same = polyline->first.count == k.count && polyline->first.capacity == k.capacity &&
                        polyline->first.verts && polyline->more && !polyline->more->head &&
                        polyline->more->count == 0 && curve->start.t == 0 && curve->start.span == 0 &&
                        curve->end.t == k.count - 1 && curve->end.span == k.count - 2 && curve->user == 0 &&
                        curve->bounds.xmin == 0 && curve->bounds.ymax == 0;
      ASSERT_TRUE(same) << k.capacity << " " << k.count << " at " << i;
      for (int v = k.count; v < k.capacity; ++v) ASSERT_EQ(polyline->first.verts[v].bulge, 0);
      for (int v = 0; v < k.count; ++v) polyline->first.verts[v] = GeoVertex{1.0 * v, 2.0 * i, 0};
      made.push_back(std::move(curve));
    }
    EXPECT_EQ(GeoCurvePoolLive(), curves_ + 3000);
    for (int i = 0; i < 3000; i += 997)
      if (k.count > 0) EXPECT_EQ(CurvePolyline(made[i].get())->first.verts[k.count - 1].y, 2.0 * i);
  }
}

// A line is made whole in one place, its bounds with it: they must be the
// bits UpdateCurveBounds gives it, also where an end has a zero of either
// sign (whose sign the general evaluation decides), is tiny or huge, or the
// line has no length; its record is counted like any other.
TEST_F(CurveRecord, LinesAreMadeWithTheBoundsTheGeneralWayGives) {
  const double values[] = {0.0, -0.0, 1.0, -2.5, 1e-310, -1e-310, 1e300, -1e300, 0x1p-1074, 3.0};
  auto bits = [](const GeoBox& b) {
    std::uint64_t w[4];
    std::memcpy(w, &b, sizeof w);
    return std::vector<std::uint64_t>(w, w + 4);
  };
  const int lines = GeoLinePoolLive();
  int made = 0;
  for (double x0 : values)
    for (double y0 : {0.0, -0.0, 7.0})
      for (double x1 : values)
        for (double y1 : {-0.0, 0.0, -7.0, 1e-310}) {
          GeoCurvePtr line = NewLine({x0, y0}, {x1, y1});
          ASSERT_TRUE(line);
          ++made;
          const GeoLine* l = CurveLine(line.get());
          ASSERT_TRUE(l);
          EXPECT_TRUE(std::memcmp(&l->x0, &x0, 8) == 0 && std::memcmp(&l->y1, &y1, 8) == 0);
          EXPECT_TRUE(line->start.t == 0 && line->start.span == 1 && line->end.t == 1 && line->end.span == 2);
          const GeoBox made_box = line->bounds;
          line->bounds = GeoBox{9, 9, 9, 9};
          UpdateCurveBounds(line.get());
          ASSERT_EQ(bits(made_box), bits(line->bounds)) << x0 << " " << y0 << " " << x1 << " " << y1;
          EXPECT_EQ(GeoLinePoolLive(), lines + 1);
        }
  EXPECT_EQ(made, 10 * 3 * 10 * 4);
  EXPECT_EQ(GeoLinePoolLive(), lines);
}

TEST_F(CurveRecord, FreeingNullOrEmptyCurves) {
  FreeCurve(nullptr);
  GeoCurvePtr empty = AllocCurveRecord();
  empty->kind = GeoKindPolyline;  // no geometry: only the record is freed
  empty.reset();
  EXPECT_EQ(GeoCurvePoolLive(), curves_);
}

TEST_F(CurveRecord, CopyOfCircleKeepsSecondHalfEnd) {
  GeoCurvePtr circle = MakeCircle();
  GeoCurvePtr copy = CopyCurve(circle.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->kind, GeoKindArc);
  EXPECT_DOUBLE_EQ(copy->end.t, 2.0);
  EXPECT_EQ(copy->end.span, 1);
  EXPECT_EQ(copy->user, 77);
  EXPECT_DOUBLE_EQ(copy->bounds.xmin, -1);
  ASSERT_NE(copy->geom, circle->geom);
  EXPECT_DOUBLE_EQ(CurveArc(copy.get())->bulge, 1.0);
  EXPECT_EQ(GeoArcPoolLive(), arcs_ + 2);
}

TEST_F(CurveRecord, SplineCopiesPolesKnotsOffsetAndBreaks) {
  GeoCurvePtr curve = MakeSpline(5, 4);
  GeoCurvePtr copy = CopyCurve(curve.get());
  GeoSpline* s = CurveSpline(copy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->breakCount, -1);
  EXPECT_EQ(s->breaks, nullptr);
  EXPECT_EQ(s->n, 5);
  EXPECT_EQ(s->order, 4);
  EXPECT_DOUBLE_EQ(s->offset, 0.25);
  EXPECT_DOUBLE_EQ(s->poles[14], 14.5);
  EXPECT_DOUBLE_EQ(s->knots[8], 8.0);

  GeoSpline* original = CurveSpline(curve.get());
  original->breaks = static_cast<GeoExtremum*>(AllocBlock(2 * sizeof(GeoExtremum)));
  original->breaks[0] = {1.5, 0.25, 3};
  original->breaks[1] = {-2.0, 0.75, 4};
  original->breakCount = 2;
  GeoCurvePtr withBreaks = CopyCurve(curve.get());
  GeoSpline* b = CurveSpline(withBreaks.get());
  ASSERT_EQ(b->breakCount, 2);
  ASSERT_NE(b->breaks, original->breaks);
  EXPECT_DOUBLE_EQ(b->breaks[1].curvature, -2.0);
  EXPECT_EQ(b->breaks[1].span, 4);
}

TEST_F(CurveRecord, KindFiveIsTreatedAsSpline) {
  GeoCurvePtr curve = MakeSpline(3, 3);
  curve->kind = GeoKindSplineAlias;
  GeoCurvePtr copy = CopyCurve(curve.get());
  ASSERT_NE(CurveSpline(copy.get()), nullptr);
  EXPECT_DOUBLE_EQ(CurveSpline(copy.get())->poles[3], 3.5);
}

TEST_F(CurveRecord, PolylineCopyIsDeepAcrossChunks) {
  GeoCurvePtr curve = NewCurveRecord();
  GeoPolylinePtr poly = NewPolylineGeom(4, 0);
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->first.capacity, 4);
  AppendVertex(&poly->first, {0, 0}, 0);
  AppendVertex(&poly->first, {1, 0}, 0.5);
  GeoVertexArrayPtr chunk = NewVertexArray(3);
  AppendVertex(chunk.get(), {1, 0}, 0);
  AppendVertex(chunk.get(), {2, 1}, -0.3);
  ListAppend(poly->more, chunk.release());
  curve->kind = GeoKindPolyline;
  curve->geom = poly.release();

  GeoCurvePtr copy = CopyCurve(curve.get());
  GeoPolyline* a = CurvePolyline(curve.get());
  GeoPolyline* b = CurvePolyline(copy.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->first.count, 2);
  EXPECT_EQ(b->first.capacity, 4);
  EXPECT_NE(b->first.verts, a->first.verts);
  EXPECT_DOUBLE_EQ(b->first.verts[0].bulge, 0.5);
  ASSERT_EQ(b->more->count, 1);
  auto* copiedChunk = static_cast<GeoVertexArray*>(ListFirstData(b->more));
  EXPECT_NE(copiedChunk, ListFirstData(a->more));
  EXPECT_EQ(copiedChunk->count, 2);
  EXPECT_DOUBLE_EQ(copiedChunk->verts[1].y, 1.0);
  EXPECT_DOUBLE_EQ(copiedChunk->verts[0].bulge, -0.3);
}

// A polyline made by NewPolylineWithCapacity keeps its record and its chunk
// list in the curve's block: growing, gaining chunks, being copied, being
// replaced and being freed must each release only the blocks it owns (a
// record freed as a heap block of its own would abort here or under the
// sanitizers).
TEST_F(CurveRecord, PolylineKeptInItsCurveBlockGrowsCopiesAndFrees) {
  GeoCurvePtr curve = NewPolylineWithCapacity({0, 0}, 2);
  ASSERT_TRUE(curve);
  GeoPolyline* poly = CurvePolyline(curve.get());
  ASSERT_NE(poly, nullptr);
  for (int i = 1; i < 40; ++i) ASSERT_TRUE(AppendVertex(&poly->first, {double(i), double(i % 3)}, 0.1 * (i % 2)));
  // Short arrays start as records and move to the heap as they grow: every vertex goes with them.
  for (int i = 1; i < 40; ++i) {
    // Each vertex's bulge is that of the segment after it, appended with the next one.
    const GeoVertex& v = poly->first.verts[i];
    ASSERT_TRUE(v.x == i && v.y == i % 3 && v.bulge == (i < 39 ? 0.1 * ((i + 1) % 2) : 0.0)) << "vertex " << i;
  }
  GeoVertexArrayPtr chunk = NewVertexArray(2);
  AppendVertex(chunk.get(), {39, 0}, 0);
  AppendVertex(chunk.get(), {41, 2}, 0.2);
  ASSERT_TRUE(ListAppend(poly->more, chunk.release()));

  GeoCurvePtr copy = CopyCurve(curve.get());
  ASSERT_TRUE(copy);
  GeoPolyline* copied = CurvePolyline(copy.get());
  EXPECT_EQ(copied->first.count, 40);
  EXPECT_NE(copied->first.verts, poly->first.verts);
  EXPECT_DOUBLE_EQ(copied->first.verts[39].y, 0.0);
  ASSERT_EQ(copied->more->count, 1);
  EXPECT_DOUBLE_EQ(static_cast<GeoVertexArray*>(ListFirstData(copied->more))->verts[0].bulge, 0.2);

  // Replaced by a circle and back, then freed with its chunks.
  GeoCurvePtr circle = MakeCircle();
  ASSERT_TRUE(CopyCurveInto(circle.get(), curve.get()));
  EXPECT_EQ(curve->kind, GeoKindArc);
  ASSERT_TRUE(CopyCurveInto(copy.get(), curve.get()));
  EXPECT_EQ(CurvePolyline(curve.get())->first.count, 40);
  GeoCurvePtr empty = NewPolylineWithCapacity({5, 5}, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(CurvePolyline(empty.get())->first.count, 1);
  DestroyCurveGeometry(empty.get());
  EXPECT_EQ(empty->geom, nullptr);

  // Vertices too many for the kernel's block cache go back to the heap with
  // their curve, chunks too.
  const size_t before = mallinfo2().uordblks;
  {
    GeoCurvePtr large = NewPolylineWithCapacity({0, 0}, 5000);
    GeoVertexArrayPtr largeChunk = NewVertexArray(5000);
    ASSERT_TRUE(large && largeChunk && ListAppend(CurvePolyline(large.get())->more, largeChunk.release()));
  }
  EXPECT_LT(mallinfo2().uordblks, before + 5000 * sizeof(GeoVertex) / 2);
}

TEST_F(CurveRecord, CopyIntoReplacesTargetGeometry) {
  GeoCurvePtr circle = MakeCircle();
  GeoCurvePtr target = NewCurveRecord();
  GeoLinePtr line = AllocLineGeom();
  *line = GeoLine{0, 0, 1, 1};
  target->geom = line.release();
  ASSERT_TRUE(CopyCurveInto(circle.get(), target.get()));
  EXPECT_EQ(target->kind, GeoKindArc);
  EXPECT_EQ(GeoLinePoolLive(), lines_);  // the old line was released
  EXPECT_TRUE(CopyCurveInto(target.get(), target.get()));
  CopyUserWord(circle.get(), nullptr);
  target->user = 1;
  CopyUserWord(circle.get(), target.get());
  EXPECT_EQ(target->user, 77);
}

// Copies keep lines and arcs inside their own record: each copy must free
// only what it owns, however its geometry is later replaced.
TEST_F(CurveRecord, CopiesOfCopiesOwnTheirGeometry) {
  GeoCurvePtr circle = MakeCircle();
  GeoCurvePtr first = CopyCurve(circle.get());
  GeoCurvePtr second = CopyCurve(first.get());
  ASSERT_TRUE(second);
  EXPECT_NE(CurveArc(second.get()), CurveArc(first.get()));
  EXPECT_EQ(GeoArcPoolLive(), arcs_ + 3);
  first.reset();
  EXPECT_DOUBLE_EQ(CurveArc(second.get())->x1, -1.0);
  GeoCurvePtr spline = MakeSpline(4, 3);
  ASSERT_TRUE(CopyCurveInto(spline.get(), second.get()));
  EXPECT_EQ(GeoArcPoolLive(), arcs_ + 1);
  EXPECT_EQ(CurveSpline(second.get())->n, 4);
  ASSERT_TRUE(CopyCurveInto(circle.get(), second.get()));
  GeoCurvePtr third = CopyCurve(second.get());
  EXPECT_DOUBLE_EQ(CurveArc(third.get())->bulge, 1.0);
  EXPECT_EQ(GeoArcPoolLive(), arcs_ + 3);
}

TEST_F(CurveRecord, CornerAndLineCopies) {
  GeoCornerPtr corner = AllocCornerGeom();
  *corner = GeoCorner{1, 2, 3, 4, 5, 6};
  GeoCornerPtr copy = CopyCornerGeom(corner.get());
  EXPECT_DOUBLE_EQ(copy->dy1, 6);
  GeoLine line{1, 2, 3, 4}, into{};
  CopyLineGeomInto(&line, &into);
  EXPECT_DOUBLE_EQ(into.y1, 4);
  EXPECT_EQ(CopyLineGeom(nullptr), nullptr);

  // A corner curve and its copy keep the corner in their own blocks; freeing
  // them counts off no line or arc that is still alive.
  GeoCurvePtr keepLine = NewLine({0, 0}, {1, 0});
  const int lines = GeoLinePoolLive(), arcs = GeoArcPoolLive();
  GeoCurvePtr point = NewCornerPoint({1, 2}, {1, 0}, {0, 1});
  ASSERT_TRUE(point);
  GeoCurvePtr pointCopy = CopyCurve(point.get());
  ASSERT_TRUE(pointCopy);
  ASSERT_NE(CurveCorner(pointCopy.get()), CurveCorner(point.get()));
  EXPECT_DOUBLE_EQ(CurveCorner(pointCopy.get())->dy1, 1);
  EXPECT_EQ(pointCopy->bounds.xmin, 1);
  point.reset();
  pointCopy.reset();
  EXPECT_EQ(GeoLinePoolLive(), lines);
  EXPECT_EQ(GeoArcPoolLive(), arcs);
}

TEST_F(CurveRecord, SplineNeedsPositiveSizes) {
  EXPECT_EQ(NewSplineGeom(0, 3), nullptr);
  EXPECT_EQ(NewSplineGeom(3, 0), nullptr);
}

TEST_F(CurveRecord, ParamsAndSpanTruncation) {
  GeoParam out{};
  GeoParam p = MakeGeoParam(2.75, 9, 4, &out);
  EXPECT_EQ(out.span, 9);
  EXPECT_EQ(p.flag, 4);
  struct Case {
    double t;
    int span;
  } cases[] = {{0.0, 0}, {0.999, 0}, {1.0, 1}, {2.5, 2}, {-0.5, 0}, {-1.5, -1}};
  for (const Case& c : cases) {
    GeoParam q{c.t, 99, 0};
    SetSpanFromT(&q);
    EXPECT_EQ(q.span, c.span) << c.t;
  }
}

}  // namespace
