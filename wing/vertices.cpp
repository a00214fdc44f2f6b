/*
 * Cuts a part's outlines in two along a line through a point at an angle, either straight or with
 * dovetail tabs. Compute finds where the line meets the outlines, builds the split path between
 * the two outermost crossings, and closes that path along a margin frame around the part into two
 * side regions. SplitParts then intersects the outlines with those regions, so it relies on the
 * valid flag and the sides that an earlier Compute left in the vertex. CVertices owns a list of
 * such lines and applies them one after the other.
 */
#include "wing/vertices.h"

#include <algorithm>
#include <cmath>

#include "drawing/entity_fillet.h"
#include "drawing/region_booleans.h"
#include "wing/wing_settings.h"

namespace {

constexpr double kConstructionLengthMM = 50.0;  // second point of the cut line
constexpr double kFrameMarginMM = 10.0;         // the side frame around the part
constexpr double kAngleLimit = 1000.0;          // beyond this an angle is taken as garbage
constexpr double kSamePointOnFrame = 1e-7;

double Dist(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double PolylineLength(const CPointArray& pts) {
  double l = 0.0;
  for (int i = 1; i < pts.GetSize(); ++i) l += Dist(pts[i - 1], pts[i]);
  return l;
}

bool Extents(const CQvxCurves& outlines, CRectD& box) {
  bool any = false;
  for (int i = 0; i < outlines.GetCount(); ++i) {
    const CQvxCurve* e = outlines.GetAt(i);
    if (!e || e->IsErased()) continue;
    const CRectD r = e->GetExtents();
    if (!any) {
      box = r;
      any = true;
    } else {
      box.SetUnion(box.left, box.top, box.right, box.bottom, r.left, r.top, r.right, r.bottom);
    }
  }
  return any;
}

// Where the line through p with direction (dx, dy) crosses the segment a-b:
// the parameter along the segment, or nothing.
bool CrossSegment(const CPoint2D& p, double dx, double dy, const CPoint2D& a, const CPoint2D& b, double& t) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  // The cross product of the two directions; near zero means they are parallel, and t is left
  // unset. Example: p (0,0), direction (1,0), segment (2,-1) to (2,3) gives den 4 and t = 1/4,
  // which is the point (2,0).
  const double den = dx * ey - dy * ex;
  if (std::fabs(den) < 1e-12) return false;
  t = (dx * (p.y - a.y) - dy * (p.x - a.x)) / den;
  return t >= 0.0 && t <= 1.0;
}

bool SetPolyline(CQvxCurve& entity, const CPointArray& pts) {
  if (pts.GetSize() < 2) return false;
  entity.StartPolyline(pts[0]);
  for (int i = 1; i < pts.GetSize(); ++i) entity.AddVertex(pts[i]);
  return true;
}

}  // namespace

void CVertex::CopyFrom(const CVertex& other) {
  if (this == &other) return;
  point = other.point;
  angle = other.angle;
  jointKind = other.jointKind;
  tabCount = other.tabCount;
  depthMode = other.depthMode;
  roundingMode = other.roundingMode;
  valid = other.valid;
  firstCrossing = other.firstCrossing;
  lastCrossing = other.lastCrossing;
  tabDepth = other.tabDepth;
  cornerRadius = other.cornerRadius;
  cutLine.CopyFrom(other.cutLine);
  splitPath.CopyFrom(other.splitPath);
  // AddCopy appends, so without this the copied regions would join the old ones and SplitParts,
  // which wants exactly two, would refuse.
  sides.RemoveAll();
  for (int i = 0; i < other.sides.GetCount(); ++i) sides.AddCopy(*other.sides.GetAt(i), nullptr, -999);
}

// The result is a share of the tab pitch. Mode 1 and unknown modes give one third. No share is
// above one half, which keeps the narrow foot of a tab at least a quarter pitch wide in
// BuildSplitPath.
double CVertex::DepthFraction() const {
  switch (depthMode) {
    case 0: return 0.2;
    case 2: return 0.5;
    default: return 1.0 / 3.0;
  }
}

// The result is a share of the tab depth, not of the pitch. Mode 2 and unknown modes give one
// sixth, so a tab 50 deep gets a radius of about 8.3.
double CVertex::RoundingFraction() const {
  switch (roundingMode) {
    case 0: return 0.0;
    case 1: return 1.0 / 8.0;
    case 3: return 1.0 / 4.0;
    default: return 1.0 / 6.0;
  }
}

void CVertex::ComputeOn(const CQvxCurve& entity) {
  CQvxCurves one;
  one.AddCopy(entity, nullptr, -999);
  Compute(one);
}

// The old results are cleared first and valid is set last, so an early return leaves the vertex
// not valid. The cut line is built before the outlines are looked at and therefore exists even
// when there are none.
void CVertex::Compute(const CQvxCurves& outlines) {
  const double tol = CurrentWingSettings().TollMM;
  valid = 0;
  cutLine.Reset(false, false);
  splitPath.Reset(false, false);
  sides.RemoveAll();
  tabDepth = cornerRadius = 0.0;
  // This rewrites the angle member itself. The limit also keeps the two loops below short. They
  // bring the angle into -90 to 90 degrees, the range the sort key below relies on: 135 degrees
  // becomes -45, the same line.
  if (!std::isfinite(angle) || std::fabs(angle) > kAngleLimit) angle = 0.0;
  while (angle > std::numbers::pi / 2) angle -= std::numbers::pi;
  while (angle < -std::numbers::pi / 2) angle += std::numbers::pi;

  const double dx = std::cos(angle), dy = std::sin(angle);
  cutLine.MakeSegment(point, CPoint2D(point.x + kConstructionLengthMM * dx, point.y + kConstructionLengthMM * dy),
                      drawing::kKindConstructionLine);
  CRectD box;
  if (!Extents(outlines, box)) return;

  // The construction line within the part: a segment reaching past every corner.
  const double reach = std::hypot(box.Width(), box.Height()) + Dist(point, {box.left, box.bottom}) +
                       Dist(point, {box.right, box.top}) + kFrameMarginMM;
  CQvxCurve line(-1);
  line.MakeSegment(CPoint2D(point.x - reach * dx, point.y - reach * dy),
                   CPoint2D(point.x + reach * dx, point.y + reach * dy), drawing::kKindLine);
  CPointArray hits;
  for (int i = 0; i < outlines.GetCount(); ++i)
    if (const CQvxCurve* e = outlines.GetAt(i); e && !e->IsErased()) line.Intersect(*e, hits, false);
  std::vector<CPoint2D> crossings;
  for (int i = 0; i < hits.GetSize(); ++i) crossings.push_back(hits[i]);
  // Crossings are ordered along the axis the line mostly follows. On a vertical line the x values
  // are practically equal and would give no order, so y is used from 45 degrees up.
  const bool byY = angle >= std::numbers::pi / 4 || angle <= -std::numbers::pi / 4;
  std::stable_sort(crossings.begin(), crossings.end(),
                   [byY](const CPoint2D& a, const CPoint2D& b) { return byY ? a.y < b.y : a.x < b.x; });
  // Only the outermost crossings are used. A line that also passes through a hole has more, but
  // the split path still runs straight over them from the first to the last.
  if (crossings.size() < 2) return;
  firstCrossing = crossings.front();
  lastCrossing = crossings.back();
  // A line that just touches a corner gives crossings at one spot, which leaves no length to
  // split.
  if (Dist(firstCrossing, lastCrossing) < tol) return;

  BuildSplitPath(tol);

  // The frame around the part, and where the cut line crosses it.
  const double l = box.left - kFrameMarginMM, r = box.right + kFrameMarginMM;
  const double b = box.bottom - kFrameMarginMM, t = box.top + kFrameMarginMM;
  // The start corner is repeated at the end, so positions run from 0 to 4 round the frame; 1.25 is
  // a quarter of the way up the right edge.
  const CPoint2D frame[5] = {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}};
  struct OnFrame {
    double position;  // edge index + parameter
    CPoint2D at;
  };
  std::vector<OnFrame> onFrame;
  for (int i = 0; i < 4; ++i) {
    double u = 0.0;
    if (CrossSegment(point, dx, dy, frame[i], frame[i + 1], u))
      onFrame.push_back({i + u, CPoint2D(frame[i].x + u * (frame[i + 1].x - frame[i].x),
                                         frame[i].y + u * (frame[i + 1].y - frame[i].y))});
  }
  std::sort(onFrame.begin(), onFrame.end(), [](const OnFrame& a, const OnFrame& b) { return a.position < b.position; });
  std::vector<OnFrame> kept;
  // A crossing at a corner shared by two successive edges is found on both of them; the second is
  // dropped here.
  for (const OnFrame& f : onFrame)
    if (kept.empty() || Dist(kept.back().at, f.at) >= kSamePointOnFrame) kept.push_back(f);
  if (kept.size() < 2) return;
  const OnFrame& c1 = kept.front();
  const OnFrame& c2 = kept.back();

  // Three parts of the frame: start to c1, c1 to c2, c2 to the end.
  CPointArray first, between, last;
  first.Add(frame[0]);
  // For a vertical line crossing the bottom at 0.5 and the top at 2.5, first is corner 0 to c1,
  // between is c1, corners 1 and 2, c2, and last is c2, corners 3 and 4.
  for (int i = 1; i <= 4 && i <= c1.position; ++i) first.Add(frame[i]);
  first.Add(c1.at);
  between.Add(c1.at);
  for (int i = 1; i <= 4; ++i)
    if (i > c1.position && i <= c2.position) between.Add(frame[i]);
  between.Add(c2.at);
  last.Add(c2.at);
  for (int i = 1; i <= 4; ++i)
    if (i > c2.position) last.Add(frame[i]);

  CPointArray sideA;
  const bool firstLong = PolylineLength(first) >= tol, lastLong = PolylineLength(last) >= tol;
  // The frame's start corner lies inside this side, so the two end parts are joined across it. The
  // loop starts at 1 because last already ends on the point where first begins.
  if (firstLong && lastLong) {
    sideA.Copy(last);
    for (int i = 1; i < first.GetSize(); ++i) sideA.Add(first[i]);
  } else if (lastLong) {
    sideA.Copy(last);
  } else if (firstLong) {
    sideA.Copy(first);
  }
  if (PolylineLength(sideA) < tol || PolylineLength(between) < tol) return;
  const bool a = CloseSide(sideA);
  const bool bOk = CloseSide(between);
  valid = (a && bOk) ? 1 : 0;
}

// Compute must have set both crossings. For a straight joint tabDepth and cornerRadius keep the
// zeros Compute gave them.
void CVertex::BuildSplitPath(double tol) {
  const CPoint2D& f = firstCrossing;
  const CPoint2D& lc = lastCrossing;
  if (jointKind == static_cast<int32_t>(VertexJoint::Straight)) {
    splitPath.StartPolyline(f);
    splitPath.AddVertex(lc);
    return;
  }
  const double dist = Dist(f, lc);
  const int n = std::max(tabCount, 1);
  // The gaps and tabs add up to n + 0.5 pitches. Example: distance 250 with 2 tabs gives p = 100;
  // depth mode 2 gives d = 50, h = 25 and end = 62.5. The first tab goes 62.5, 37.5, 112.5, 87.5,
  // so it is 25 wide at its foot and 75 at its head, and the last point lands on 250.
  const double p = dist / (n + 0.5);
  const double d = p * DepthFraction();
  const double r = d * RoundingFraction();
  const double h = d / 2;
  tabDepth = d;
  cornerRadius = r;

  std::vector<CPoint2D> local;
  double x = 0.0;
  local.emplace_back(0.0, 0.0);
  const double end = p / 4 + (p / 2 + h) / 2;
  x += end;
  local.emplace_back(x, 0.0);
  for (int i = 0; i < n; ++i) {
    x -= h;
    local.emplace_back(x, d);
    x += p / 2 + h;
    local.emplace_back(x, d);
    x -= h;
    local.emplace_back(x, 0.0);
    x += (i + 1 < n) ? p / 2 + h : end;
    local.emplace_back(x, 0.0);
  }
  const double rot = std::atan2(lc.y - f.y, lc.x - f.x);
  // Local x runs from the first crossing to the last and the tabs stand on positive y, so they
  // turn with the line.
  const double c = std::cos(rot), s = std::sin(rot);
  CPointArray pts;
  for (const CPoint2D& q : local) pts.Add(CPoint2D(f.x + q.x * c - q.y * s, f.y + q.x * s + q.y * c));
  SetPolyline(splitPath, pts);
  if (r <= tol) return;

  std::vector<CPathSegment> segments;
  splitPath.GetSegments(segments, true);
  // Corners are taken from the last to the first, so segments changed behind i do not shift the
  // indexes still to come. The cast to int lets the start go negative with fewer than two
  // segments, which skips the loop.
  for (int i = static_cast<int>(segments.size()) - 2; i >= 0; --i) drawing::FilletPolylineCorner(segments, i, r);
  if (segments.empty()) return;
  CQvxCurve rounded(-1);
  rounded.StartPolyline(CPoint2D(segments.front().sx, segments.front().sy));
  for (const CPathSegment& seg : segments) rounded.AddSegmentRecord(seg);
  splitPath.CopyFrom(rounded);
}

// The side runs outside the part from one end of the cut line to the
// other; it is closed by the split path into one region.
bool CVertex::CloseSide(CPointArray side) {
  const int n = side.GetSize();
  if (n < 2) return false;
  // These two refer into side, so they must not be used after side.Copy below. The array is passed
  // by value, which leaves the caller's order as it was.
  const CPoint2D& s = side[0];
  const CPoint2D& e = side[n - 1];
  // Oriented to start beyond the last crossing, where the split path ends.
  if (Dist(s, firstCrossing) + Dist(e, lastCrossing) < Dist(s, lastCrossing) + Dist(e, firstCrossing)) {
    CPointArray reversed;
    for (int i = n - 1; i >= 0; --i) reversed.Add(side[i]);
    side.Copy(reversed);
  }
  CQvxCurve outline(-1);
  // The loop runs along the split path from first to last crossing, then along the side back to
  // the first crossing.
  outline.CopyFrom(splitPath);
  for (int i = 0; i < side.GetSize(); ++i) outline.AddVertex(side[i]);
  outline.AddVertex(firstCrossing);
  outline.ClosePolyline();
  CQvxCurve region(-1);
  if (!region.MakeRegion(outline, false, false, 0)) return false;
  sides.AddCopy(region, nullptr, -999);
  return true;
}

bool CVertex::SplitParts(CQvxCurves& outlines) const {
  if (!valid || sides.GetCount() != 2) return false;
  CQvxCurves sources;
  for (int i = 0; i < outlines.GetCount(); ++i) {
    const CQvxCurve* e = outlines.GetAt(i);
    if (!e || e->IsErased()) continue;
    // Open curves enclose nothing and are not taken over, so they are gone from the outlines after
    // a successful split.
    if (e->GetKind() == drawing::kKindRegion) {
      sources.AddCopy(*e, nullptr, -999);
    } else if (e->IsClosed()) {
      CQvxCurve region(-1);
      if (region.MakeRegion(*e, false, false, 0)) sources.AddCopy(region, nullptr, -999);
    }
  }
  CQvxCurves pieces;
  for (int i = 0; i < 2; ++i)
    if (!drawing::IntersectWithEntity(pieces, sources, *sides.GetAt(i))) return false;
  // The outlines are replaced only after both sides were intersected, so a failure leaves them as
  // they were.
  outlines.RemoveAll();
  for (int i = 0; i < pieces.GetCount(); ++i) outlines.AddCopy(*pieces.GetAt(i), nullptr, -999);
  return true;
}

// The list owns the vertex. The pointer stays good while the list grows, since the items are held
// by unique_ptr, but CopyFrom ends it.
CVertex* CVertices::AddNew() {
  items.push_back(std::make_unique<CVertex>());
  return items.back().get();
}

CVertex* CVertices::AddCopy(const CVertex& vertex) {
  items.push_back(std::make_unique<CVertex>(vertex));
  return items.back().get();
}

void CVertices::CopyFrom(const CVertices& other) {
  if (this == &other) return;
  items.clear();
  for (const auto& v : other.items) AddCopy(*v);
}

void CVertices::ComputeAll(const CQvxCurve& entity) {
  for (auto& v : items) v->ComputeOn(entity);
}

void CVertices::ComputeAll(const CQvxCurves& outlines) {
  for (auto& v : items) v->Compute(outlines);
}

// ComputeAll must have run before. The sides are not rebuilt between splits, and a line that
// cannot split is passed over.
void CVertices::SplitAll(CQvxCurves& outlines) const {
  for (const auto& v : items) v->SplitParts(outlines);
}
