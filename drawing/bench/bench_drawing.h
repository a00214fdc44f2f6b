#pragma once
// The large drawings the benchmarks work on, and the memory figures they report.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "drawing/qvx_curves.h"

namespace drawing::bench {

// The shapes the bench drawings are made of.
enum class BenchShape { kLine, kArc, kCircle, kPolyline, kPoint, kText };

// Entity i of a bench drawing, placed on a grid of 1000 columns.
inline void MakeBenchEntity(CQvxCurve& e, BenchShape shape, int i) {
  const double x = (i % 1000) * 3.0, y = (i / 1000) * 3.0;
  switch (shape) {
    case BenchShape::kLine:
      e.SetKind(drawing::kKindLine);
      e.SetAsLine(CPoint2D(x, y), CPoint2D(x + 2, y + 1));
      break;
    case BenchShape::kArc:
      e.AddVertex(CPoint2D(x, y));
      e.AddVertexWithBulge(x + 2, y, 0.4);
      e.SetKind(drawing::kKindArc);
      break;
    case BenchShape::kCircle:
      e.MakeCircle(CPoint2D(x, y), 1.0);
      break;
    case BenchShape::kPolyline:
      for (int k = 0; k < 8; ++k) e.AddVertex(CPoint2D(x + k * 0.25, y + std::sin(k)));
      e.SetKind(drawing::kKindPolyline);
      break;
    case BenchShape::kPoint:
      e.MakePoint(CPoint2D(x, y), 0, 0, 1.0, "", 0.0);
      break;
    case BenchShape::kText: {
      for (auto [dx, dy] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}})
        e.AddVertexWithBulge(x + dx, y + dy, 0.0);
      e.SetKind(drawing::kKindText);
      auto text = std::make_unique<CTextData>();
      text->text = "Rib " + std::to_string(i);
      text->insertion = CPoint2D(x, y);
      e.SetPayload(std::move(text));
      break;
    }
  }
}

// count entities of the shapes in equal shares, taken in turn.
inline std::unique_ptr<CQvxCurves> MakeDrawing(int count, std::initializer_list<BenchShape> shapes) {
  auto c = std::make_unique<CQvxCurves>();
  const int n = static_cast<int>(shapes.size());
  for (int i = 0; i < count; ++i) MakeBenchEntity(*c->GetAt(c->AddNew()), shapes.begin()[i % n], i);
  return c;
}

// Lines, arcs, circles, polylines, points and texts in equal shares.
inline std::unique_ptr<CQvxCurves> MakeDrawing(int count) {
  return MakeDrawing(count, {BenchShape::kLine, BenchShape::kArc, BenchShape::kCircle, BenchShape::kPolyline,
                             BenchShape::kPoint, BenchShape::kText});
}

inline void ReportMemory(benchmark::State& state, size_t bytes) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["stream_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace drawing::bench
