#pragma once
// The large drawings the benchmarks work on, and the memory figures they report.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <string>

#include "drawing/qvx_curves.h"

namespace drawing::bench {

// Lines, arcs, circles, polylines, points and texts in equal shares.
inline std::unique_ptr<CQvxCurves> MakeDrawing(int kEntities) {
  auto c = std::make_unique<CQvxCurves>();
  for (int i = 0; i < kEntities; ++i) {
    CQvxCurve& e = *c->GetAt(c->AddNew());
    const double x = (i % 1000) * 3.0, y = (i / 1000) * 3.0;
    switch (i % 6) {
      case 0:
        e.SetKind(drawing::kKindLine);
        e.SetAsLine(CPoint2D(x, y), CPoint2D(x + 2, y + 1));
        break;
      case 1:
        e.AddVertex(CPoint2D(x, y));
        e.AddVertexWithBulge(x + 2, y, 0.4);
        e.SetKind(drawing::kKindArc);
        break;
      case 2:
        e.MakeCircle(CPoint2D(x, y), 1.0);
        break;
      case 3:
        for (int k = 0; k < 8; ++k) e.AddVertex(CPoint2D(x + k * 0.25, y + std::sin(k)));
        e.SetKind(drawing::kKindPolyline);
        break;
      case 4:
        e.MakePoint(CPoint2D(x, y), 0, 0, 1.0, "", 0.0);
        break;
      default: {
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}})
          e.AddVertexWithBulge(x + dx, y + dy, 0.0);
        e.SetKind(drawing::kKindText);
        auto text = std::make_unique<CTextData>();
        text->text = "Rib " + std::to_string(i);
        text->insertion = CPoint2D(x, y);
        e.SetPayload(std::move(text));
      }
    }
  }
  return c;
}

inline void ReportMemory(benchmark::State& state, size_t bytes) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["stream_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace drawing::bench
