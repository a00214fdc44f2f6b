/*
 * Turns move entities into points, by two routes that share their helpers. AddMovePoints appends
 * flagged points to the caller's array, stepping at the feed or the fast spacing, while SampleMove
 * fills a plain vector that MillMove plays into the height grid. Both take heights from
 * GetMoveInfo through MoveEnds or PolylineMove, and a move those refuse adds nothing and raises no
 * error. MillStock hands the tool to the grid before the first move, because MillMove reads the
 * tool's shape and diameter back from the grid to choose its spacing.
 */
#include "cam/stock_milling.h"

#include <algorithm>
#include <cmath>

#include "cam/cam_geometry.h"
#include "cam/cam_tool.h"
#include "cam/height_grid.h"
#include "cam/toolpath_moves.h"
#include "drawing/entity_transforms.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/path_segment.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace tid = platform::text_id;
using drawing::kKindLine;
using drawing::kKindPoint;
using drawing::kKindPolyline;

namespace cam {
namespace {

// Moves sampled into more points than this show their count while milling.
constexpr size_t kCountedSamples = 500;

struct Ends {
  CPoint3D from, to;
};

// The 3D ends of a line or vertical move.
bool MoveEnds(const CQvxCurve& move, Ends& ends, bool& fast) {
  double h0 = 0, h1 = 0;
  bool home = false;
  if (!GetMoveInfo(move, h0, h1, fast, home)) return false;
  CPoint2D a, b;
  if (!move.GetEndPoint(0, a)) return false;
  // A vertical move has one plan point, so b starts as a copy of a and the two ends then differ in
  // height alone.
  b = a;
  if (move.GetKind() == kKindLine && !move.GetEndPoint(1, b)) return false;
  ends = {CPoint3D(a.x, a.y, h0), CPoint3D(b.x, b.y, h1)};
  return true;
}

// Points from a to b every step (a included, b not), t = k step / length.
template <class Add>
void Stepped(const CPoint3D& a, const CPoint3D& b, double step, Add add) {
  const double length = a.DistanceTo(b);
  // Written as negated comparisons so that a NaN step or length also returns. A move shorter than
  // the step, or of length zero, gives no points at all, which is why callers add the end point
  // themselves.
  if (!(step > 0) || !(step <= length)) return;
  // A far point (a stored home or safe height out of any range) is sampled at
  // most this often, so the points stay bounded.
  constexpr double kMostStepsPerMove = 1e5;
  const double dt = std::max(step / length, 1.0 / kMostStepsPerMove);
  // Length 10 with step 3 gives dt 0.3 and points at 0, 3, 6 and 9. Multiplying k by dt keeps
  // rounding errors from adding up along a long move.
  for (int k = 0; k * dt < 1; ++k) {
    const double t = k * dt;
    add(CPoint3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)));
  }
}

// A polyline move's segments and height; false for other moves.
bool PolylineMove(const CQvxCurve& move, std::vector<CPathSegment>& segs, double& height, bool& fast) {
  double end = 0;
  bool home = false;
  // Only the start height is handed back; the end height is read and dropped, so a polyline is
  // treated as lying at one level.
  if (move.GetKind() != kKindPolyline || !GetMoveInfo(move, height, end, fast, home)) return false;
  move.GetSegments(segs, true);
  return !segs.empty();
}

}  // namespace

void AddMovePoints(const CQvxCurve& move, CPoint3DArray& points, double feedStep, double fastStep,
                   double tolerance) {
  bool fast = false;
  // Captures fast by reference: the flag is filled in by MoveEnds or PolylineMove after this line
  // and before the first point is added. A copy taken here would mark every point as a feed move.
  auto add = [&](const CPoint3D& p) { points.AddXYZFlag(p.x, p.y, p.z, fast); };
  if (move.GetKind() == kKindLine || move.GetKind() == kKindPoint) {
    Ends e;
    if (!MoveEnds(move, e, fast)) return;
    Stepped(e.from, e.to, fast ? fastStep : feedStep, add);
    add(e.to);
    return;
  }
  double h = 0;
  std::vector<CPathSegment> segs;
  if (!PolylineMove(move, segs, h, fast)) return;
  add(CPoint3D(segs[0].sx, segs[0].sy, h));
  const double step = fast ? fastStep : feedStep;
  for (const CPathSegment& s : segs) {
    if (s.arc) {
      GeoCurvePtr flat = FlattenArc(CPoint2D(s.cx, s.cy), s.radius, s.startAngle, s.sweep, tolerance);
      // Starts at vertex 1 because vertex 0 is the arc's start, which is already in the list.
      if (const GeoVertexArray* v = flat ? drawing::PolylineVertices(flat.get()) : nullptr)
        for (int i = 1; i < v->count; ++i) add(CPoint3D(v->verts[i].x, v->verts[i].y, h));
      continue;
    }
    // The segment's start is the point added last.
    bool first = true;
    // Stepped reports the segment's start first, and that one is dropped. For a segment shorter
    // than the step it reports nothing, and the end added below is the only point.
    Stepped(CPoint3D(s.sx, s.sy, h), CPoint3D(s.ex, s.ey, h), step, [&](const CPoint3D& p) {
      if (!first) add(p);
      first = false;
    });
    add(CPoint3D(s.ex, s.ey, h));
  }
}

int AddMovePointsAll(const CQvxCurves& moves, CPoint3DArray& points, double feedStep, double fastStep,
                     double tolerance, const std::string& toolpathName) {
  auto progress = platform::UI().BeginProgress(platform::LoadText(tid::kCamPathCreation) + " " + toolpathName, true);
  if (progress) progress->SetRange(0, moves.GetCount());
  for (int i = 0; i < moves.GetCount(); ++i) {
    AddMovePoints(*moves.GetAt(i), points, feedStep, fastStep, tolerance);
    if (progress) {
      progress->SetPosition(i + 1);
      // Points added before the cancel stay in the array, so a caller that gets 0 holds part of a
      // path.
      if (progress->Cancelled()) return 0;
    }
  }
  return 1;
}

void SampleMove(const CQvxCurve& move, std::vector<CPoint3D>& points, double step) {
  bool fast = false;
  if (move.GetKind() == kKindLine || move.GetKind() == kKindPoint) {
    Ends e;
    if (!MoveEnds(move, e, fast)) return;
    Stepped(e.from, e.to, step, [&](const CPoint3D& p) { points.push_back(p); });
    points.push_back(e.to);
    return;
  }
  double h = 0;
  std::vector<CPathSegment> segs;
  if (!PolylineMove(move, segs, h, fast)) return;
  for (const CPathSegment& s : segs) {
    if (s.arc) {
      const double length = std::fabs(s.radius * s.sweep);
      const double pieces = std::ceil(length / step);
      // Radius 10 over a quarter turn is 15.7 long; at step 2 that makes 8 pieces and 9 points.
      // The limit is applied before the cast so a huge quotient cannot overflow the int, and a NaN
      // falls to one piece.
      const int n = pieces >= 1 ? static_cast<int>(std::min(pieces, 1e5)) : 1;
      for (int k = 0; k <= n; ++k) {
        const double a = s.startAngle + s.sweep * k / n;
        points.emplace_back(s.cx + s.radius * std::cos(a), s.cy + s.radius * std::sin(a), h);
      }
    } else {
      Stepped(CPoint3D(s.sx, s.sy, h), CPoint3D(s.ex, s.ey, h), step,
              [&](const CPoint3D& p) { points.push_back(p); });
      points.emplace_back(s.ex, s.ey, h);
    }
  }
}

bool MillMove(const CQvxCurve& move, CHeightGrid& grid, platform::Progress* progress) {
  double h0 = 0, h1 = 0;
  bool fast = false, home = false;
  // True means carry on, so skipped moves return it too; false is kept for a cancel.
  if (!GetMoveInfo(move, h0, h1, fast, home) || fast || move.GetLineweight() != kLastPassMark) return true;
  if (move.GetKind() == kKindPoint) {
    CPoint2D p;
    if (move.GetEndPoint(0, p)) grid.MillAt(p.x, p.y, std::min(h0, h1));
    return true;
  }
  const double cell = 1.0 / grid.CellsPerUnit();
  double step = cell;
  if (grid.IsFlatTool()) {
    // A flat end leaves no ridge between samples this far apart.
    const double r = grid.ToolDiameter() / 2;
    // With radius 3 and cell 0.25, r / (r + cell) is 0.923, the sine is 0.385 and the step becomes
    // 1.5 * 0.385 = 0.577. The maximum keeps the step from dropping below one cell for small
    // tools.
    if (r > 0) step = std::max(step, r / 2 * std::sin(std::acos(r / (r + cell))));
  }
  std::vector<CPoint3D> samples;
  SampleMove(move, samples, step);
  // 1200 samples give 25, so the text and the cancel check come round 48 times. The added 1 keeps
  // the divisor above zero for short moves.
  const size_t every = samples.size() / 50 + 1;
  for (size_t i = 0; i < samples.size(); ++i) {
    const CPoint3D& p = samples[i];
    if (p.z <= grid.topHeight) grid.MillAt(p.x, p.y, p.z);
    if (progress && samples.size() > kCountedSamples && i % every == 0) {
      progress->SetText(std::to_string(i) + " / " + std::to_string(samples.size()));
      if (progress->Cancelled()) return false;
    }
  }
  return true;
}

int MillStock(const CQvxCurves& moves, CHeightGrid& grid, const CCamTool& tool, const std::string& toolpathName,
              bool inchDrawing) {
  CQvxCurves outline;
  tool.BuildOutline(outline);
  if (outline.GetCount() == 0) return 1;
  auto progress = platform::UI().BeginProgress(platform::LoadText(tid::kCamStockMilling) + " " + toolpathName, true);
  double diameter = tool.D;
  if (inchDrawing) {
    // Diameter and outline must be scaled together, since the grid receives both. The outline is a
    // local one, so the tool itself keeps its millimetres.
    diameter = MmToUnits(diameter, true);
    for (int i = 0; i < outline.GetCount(); ++i)
      drawing::ScaleEntity(*outline.GetAt(i), CPoint2D(0, 0), MmToUnits(1.0, true));
  }
  grid.SetTool(outline, diameter, tool.type == CCamTool::kSlotDrill);
  if (progress) progress->SetRange(0, moves.GetCount());
  for (int i = 0; i < moves.GetCount(); ++i) {
    if (!MillMove(*moves.GetAt(i), grid, progress.get())) return 0;
    if (progress) {
      progress->SetPosition(i + 1);
      if (progress->Cancelled()) return 0;
    }
  }
  return 1;
}

}  // namespace cam
