/*
 * Turns a toolpath's settings and the drawing entities it lists into generated geometry stored in
 * each entity's cam data: profile loops, hatch or nested-ring clearance, paths along vectors, and
 * drill points. UpdateToolpathGeometry runs the stages in order: paths, then bridge pieces, then
 * pre-drill points, which read both earlier results. GeneratePaths picks a maker by the toolpath's
 * kind, and the path makers clear the toolpath's old output through Prepare before they add new.
 * Measures are converted once by ComputePathValues, so the geometry code works in drawing units.
 * Several toolpaths can share an entity's lists, where the layer -toolpath.id marks whose geometry
 * is whose.
 */
#include "cam/paths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "cam/bridges.h"
#include "cam/cam_geometry.h"
#include "cam/toolpath.h"
#include "drawing/cam_data.h"
#include "drawing/entity_list_operations.h"
#include "drawing/entity_offset.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_booleans.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/path_segment.h"
#include "platform/user_interaction.h"

namespace cam {
namespace {

using drawing::CurrentLinearTolerance;
using drawing::kKindArc;
using drawing::kKindLine;
using drawing::kKindPoint;
using drawing::kKindPolyline;
using drawing::kKindRegion;

// The distance, in drawing units, below which two points count as one and an offset or tolerance
// counts as zero.
constexpr double kEps = 1e-7;
// In radians, about 11.5 degrees.
constexpr double kStraight = 0.2;  // joints turning less than this are straight
constexpr double kPointSize = 5.0;

CPoint2D Start(const CQvxCurve& e) {
  CPoint2D p;
  e.GetEndPoint(0, p);
  return p;
}
CPoint2D End(const CQvxCurve& e) {
  CPoint2D p;
  e.GetEndPoint(1, p);
  return p;
}

// Brings an angle difference into (-pi, pi], so its size is the real turn at a joint: 3*pi/2
// becomes -pi/2, and -pi becomes pi.
double NormalisedTurn(double a) {
  while (a > std::numbers::pi) a -= 2 * std::numbers::pi;
  while (a <= -std::numbers::pi) a += 2 * std::numbers::pi;
  return a;
}

// Removes what the toolpath made in lists 1 and 3 and gives the lists the
// drawing's units.
CQvxCurveCamData& Prepare(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing) {
  // Old output goes before anything new is added, so a second run replaces the geometry instead of
  // doubling it.
  RemoveCamGeometry(entity, kPaths, toolpath.id);
  RemoveCamGeometry(entity, kPreDrillPoints, toolpath.id);
  CQvxCurveCamData& cam = *entity.GetCamData(true);
  CopyUnitsToCamData(entity, drawing);
  return cam;
}

void FitIfNeeded(CQvxCurve& loop, const CQvxCurveCamData& cam, double t) {
  if (t > kEps && !(cam.arcFitted && cam.arcFitTolerance >= t)) loop.FitArcs(t);
}

// The colour carries the loop's index, not a look: MakePreDrillPoints uses it to find the bridged
// pieces of a path. A negative colour leaves the new entity's own value alone.
CQvxCurve* AddPath(CQvxCurve& entity, PathList list, const CToolpath& toolpath, const CQvxCurve& source, int colour) {
  CQvxCurve* e = AddGenerated(entity, list, toolpath.id);
  e->SetPolylineCurve(source.GetCurve());
  if (colour >= 0) e->SetColor(static_cast<int16_t>(colour));
  return e;
}

// The layer holds the negated toolpath id, the same mark that MakePreDrillPoints compares when it
// filters paths.
void AddPoint(CQvxCurve& entity, PathList list, const CToolpath& toolpath, const CPoint2D& at) {
  CQvxCurve* e = AddGenerated(entity, list, toolpath.id);
  e->MakePoint(at, 0, 0, kPointSize, "", 0);
  e->SetLayer(static_cast<int16_t>(-toolpath.id));
}

// The region's outline and holes as curves.
std::vector<const GeoCurve*> SourceLoops(const CQvxCurve& region) {
  // Element 0 is the outline and the holes follow in region order. The pointers belong to the
  // region, so they serve only while it exists and its loops are unchanged.
  std::vector<const GeoCurve*> loops{region.GetCurve()};
  for (int i = 0; i < region.GetRegionLoopCount(); ++i) loops.push_back(region.GetRegionLoop(i)->GetCurve());
  return loops;
}

// Each sharp joint of an offset loop comes from a corner of the source the
// tool cannot reach: the loop makes an excursion P -> E -> P towards it. The
// corner is found along the joint's bisector, not as the nearest corner: a
// sharp notch leaves its joint nearer to other corners than to its own.
void AddCornerOvercuts(CQvxCurves& loops, const CQvxCurve& region, double d, double t) {
  // One segment list per source loop. Empty ones are dropped, which keeps the modulo by src.size()
  // below valid, but an index here need not equal a hole's index.
  std::vector<std::vector<CPathSegment>> source;
  {
    CQvxCurve scratch(-1);
    for (const GeoCurve* c : SourceLoops(region)) {
      if (!c || !scratch.SetPolylineCurve(c)) continue;
      source.emplace_back();
      scratch.GetSegments(source.back(), true);
      if (source.back().empty()) source.pop_back();
    }
  }
  struct Foot { size_t loop = 0, seg = 0; double distance = 1e300; bool nearStart = false; };
  // A plain scan over all source segments. With no source it would return loop 0, which does not
  // exist, hence the source.empty() test before the calls.
  auto nearestSegment = [&](const CPoint2D& q) {
    Foot best;
    for (size_t l = 0; l < source.size(); ++l)
      for (size_t k = 0; k < source[l].size(); ++k) {
        const CPathSegment& s = source[l][k];
        double sweep = 0;
        const CPoint2D f = NearestOnSegment(s, q, sweep);
        if (const double dist = Distance(f, q); dist < best.distance)
          best = {l, k, dist, Distance(f, CPoint2D(s.sx, s.sy)) < Distance(f, CPoint2D(s.ex, s.ey))};
      }
    return best;
  };
  for (int li = 0; li < loops.GetCount(); ++li) {
    CQvxCurve& loop = *loops.GetAt(li);
    std::vector<CPathSegment> segs;
    loop.GetSegments(segs, true);
    if (segs.size() < 2 || !loop.IsClosed()) continue;
    std::vector<std::pair<bool, CPoint2D>> excursion(segs.size(), {false, CPoint2D()});
    bool any = false;
    for (size_t i = 0; i < segs.size(); ++i) {
      // Joint i lies between segment i and the next one, wrapping round so that the closing joint
      // is examined too.
      const CPathSegment& next = segs[(i + 1) % segs.size()];
      const double in = segs[i].EndDirection(), out = next.StartDirection();
      if (std::fabs(NormalisedTurn(out - in)) < kStraight) continue;
      const CPoint2D p(segs[i].ex, segs[i].ey);
      // The difference of the two unit directions points along the bisector to the inner side of
      // the turn. Going along +x and then +y gives (-1, 1), with length 1.41; a straight joint
      // gives length 0 and has no bisector.
      const double bx = std::cos(out) - std::cos(in), by = std::sin(out) - std::sin(in), bl = std::hypot(bx, by);
      if (bl < kEps || source.empty()) continue;
      // The source corner may lie on either side of the loop, depending on its direction and on
      // whether the offset went in or out, so both sides are probed at distance d and the probe
      // closer to the source wins.
      const Foot f1 = nearestSegment(CPoint2D(p.x + d * bx / bl, p.y + d * by / bl));
      const Foot f2 = nearestSegment(CPoint2D(p.x - d * bx / bl, p.y - d * by / bl));
      const Foot& f = f1.distance <= f2.distance ? f1 : f2;
      // The corner is the chosen segment's end, or its start when the foot lies nearer that.
      const std::vector<CPathSegment>& src = source[f.loop];
      // Expresses the corner as the end of segment `first`, so that a enters it and b leaves it. A
      // foot near the start means the segment before, wrapping from 0 to the last.
      const size_t first = f.nearStart ? (f.seg + src.size() - 1) % src.size() : f.seg;
      const CPathSegment& a = src[first];
      const CPathSegment& b = src[(first + 1) % src.size()];
      const double turn = std::fabs(NormalisedTurn(b.StartDirection() - a.EndDirection()));
      if (turn < kStraight || turn > 2 * std::numbers::pi - kStraight) continue;
      const CPoint2D c(a.ex, a.ey);
      // At a square corner with d = 3 the joint stands r = 3 * 1.414 = 4.243 from the corner.
      const double r = Distance(p, c);
      if (r < kEps) continue;
      // The joint really comes from that corner: its sides pass near the joint.
      const double ain = a.EndDirection(), bout = b.StartDirection();
      // Steps r back along the incoming side and r forward along the outgoing one. A chord of 1.41
      // r corresponds to about 90 degrees at the corner, so the joint must lie within that angle
      // of both sides. A square corner seen from inside gives 0.77 r and passes; seen from outside
      // it gives 1.85 r and is rejected.
      const CPoint2D back(c.x - r * std::cos(ain), c.y - r * std::sin(ain));
      const CPoint2D ahead(c.x + r * std::cos(bout), c.y + r * std::sin(bout));
      if (Distance(back, p) > 1.41 * r || Distance(ahead, p) > 1.41 * r) continue;
      // The excursion stops at distance d from the corner, where a circle of radius d touches it.
      // With d = 3 and r = 4.243 the tool moves 1.243 towards the corner and back.
      const CPoint2D e(c.x + d * (p.x - c.x) / r, c.y + d * (p.y - c.y) / r);
      // An excursion shorter than the tolerance is not worth the two extra moves.
      if (Distance(e, p) < t || Distance(e, p) < kEps) continue;
      excursion[i] = {true, e};
      any = true;
    }
    if (!any) continue;
    // Built apart from the loop, because the joints recorded in excursion refer to the original
    // segments. Copying segment records keeps arcs as arcs.
    CQvxCurve rebuilt(-1);
    rebuilt.CopyStyle(loop);
    rebuilt.StartPolyline(CPoint2D(segs[0].sx, segs[0].sy));
    for (size_t i = 0; i < segs.size(); ++i) {
      rebuilt.AddSegmentRecord(segs[i]);
      if (excursion[i].first) {
        rebuilt.AddVertex(excursion[i].second);
        // Returns to the joint, since the next segment record continues from there.
        rebuilt.AddVertex(CPoint2D(segs[i].ex, segs[i].ey));
      }
    }
    loop.SetPolylineCurve(rebuilt.GetCurve());
  }
}

// The start points the user gave the region carry over to its offset loops
// (sorted smallest first): the largest loop to the outline's start, the
// others to the holes' starts, each rebuilt to start at its point nearest to
// that start (the segment there split).
void AlignStartPoints(const CQvxCurve& region, CQvxCurves& loops, double threshold) {
  // The last loop is taken to be the outline's. Callers must ensure that: MakeProfilePaths sorts
  // by ascending area, and AddNestedRings appends the outline after the holes.
  const int n = loops.GetCount();
  if (n == 0) return;
  auto startAt = [](CQvxCurve& loop, const CPoint2D& p) {
    // When StartAt gives no curve, the loop keeps its present start.
    if (GeoCurvePtr c = StartAt(loop, p, kEps)) loop.SetPolylineCurve(std::move(c));
  };
  CQvxCurve& largest = *loops.GetAt(n - 1);
  const CPoint2D outlineStart = Start(region);
  // A loop that already starts within the threshold is left as it is, so no segment is split for a
  // negligible shift.
  if (largest.IsClosed() && Distance(Start(largest), outlineStart) > threshold) startAt(largest, outlineStart);
  // Each loop's segments and a box around them, once: nested offsets ask
  // this for every hole of every level.
  struct Candidate { std::vector<CPathSegment> segs; double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300; };
  std::vector<Candidate> candidates(static_cast<size_t>(n - 1));
  auto prepare = [&](int i) {
    Candidate& k = candidates[static_cast<size_t>(i)];
    loops.GetAt(i)->GetSegments(k.segs, true);
    for (const CPathSegment& s : k.segs) {
      // For an arc the box takes in its whole circle. That may be larger than the arc, but never
      // smaller, so the box distance stays a lower bound of the true distance.
      const double r = s.arc ? s.radius : 0, x = s.arc ? s.cx : s.sx, y = s.arc ? s.cy : s.sy;
      k.x0 = std::min({k.x0, x - r, s.ex}), k.x1 = std::max({k.x1, x + r, s.ex});
      k.y0 = std::min({k.y0, y - r, s.ey}), k.y1 = std::max({k.y1, y + r, s.ey});
    }
  };
  // Open loops get no segments here, and the k.segs.empty() test below then passes them over.
  for (int i = 0; i < n - 1; ++i)
    if (loops.GetAt(i)->IsClosed()) prepare(i);
  for (int h = 0; h < region.GetRegionLoopCount(); ++h) {
    const CPoint2D holeStart = Start(*region.GetRegionLoop(h));
    int bestLoop = -1;
    // Starts well above the threshold, so a loop at exactly the threshold can still be chosen by
    // the strict comparison and accepted afterwards. A threshold of 6 gives 70.
    double best = (threshold + 1) * 10;
    for (int i = 0; i < n - 1; ++i) {
      const Candidate& k = candidates[static_cast<size_t>(i)];
      const double bx = std::max({k.x0 - holeStart.x, holeStart.x - k.x1, 0.0});
      const double by = std::max({k.y0 - holeStart.y, holeStart.y - k.y1, 0.0});
      // When even the box is no nearer than the best loop so far, the exact and slower distance
      // cannot win and is not computed.
      if (k.segs.empty() || std::hypot(bx, by) >= best) continue;
      if (const double dist = DistanceToSegments(k.segs, holeStart); dist < best) bestLoop = i, best = dist;
    }
    if (bestLoop >= 0 && best <= threshold) {
      startAt(*loops.GetAt(bestLoop), holeStart);
      // The loop's curve has changed, so its segments are read again for the holes still to come.
      // If two holes choose the same loop, the later one decides its start.
      prepare(bestLoop);
    }
  }
}

// From the outline's start, the loop starting nearest the current point next.
void OrderLoopsNearest(CQvxCurves& loops, const CQvxCurve& region) {
  if (loops.GetCount() < 2) return;
  std::vector<int> remaining, order;
  for (int i = 0; i < loops.GetCount(); ++i) remaining.push_back(i);
  CPoint2D at = Start(region);
  bool moved = false;
  while (!remaining.empty()) {
    size_t pick = 0;
    // The strict comparison keeps the earlier loop on a tie, so equal distances leave the order
    // unchanged.
    for (size_t k = 1; k < remaining.size(); ++k)
      if (Distance(Start(*loops.GetAt(remaining[k])), at) < Distance(Start(*loops.GetAt(remaining[pick])), at))
        pick = k;
    moved = moved || pick != 0;
    order.push_back(remaining[pick]);
    // The next search begins where this loop leaves the tool; for a closed loop that is its own
    // start.
    at = End(*loops.GetAt(remaining[pick]));
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // Each pick was the first one remaining, so the order already stands and the copying is spared.
  if (!moved) return;
  // The loops are copied out in their new order before the original list is emptied, because the
  // order refers to entries of that list.
  CQvxCurves sorted(CQvxCurves::ChildTag{});
  for (int i : order) sorted.AddCopy(*loops.GetAt(i), nullptr, -999);
  loops.RemoveAll();
  for (int i = 0; i < sorted.GetCount(); ++i) loops.AddCopy(*sorted.GetAt(i), nullptr, -999);
}

// Every offset contour runs the way of the outline or hole it comes from:
// each loop is paired with the source loop nearest its start and reversed
// when their signed areas disagree. Pairing by position would not do: the
// loops are sorted by area, and an island inside a hole grows while the hole
// shrinks.
void OrientLoops(CQvxCurves& loops, const CQvxCurve& region) {
  for (int i = 0; i < loops.GetCount(); ++i) {
    CQvxCurve& loop = *loops.GetAt(i);
    // A negative index stands for the outline. The pairing relies on the loop's start, so
    // MakeProfilePaths calls this after the start points have been aligned.
    const int from = region.NearestRegionLoop(Start(loop));
    const GeoCurve* source = from < 0 ? region.GetCurve() : region.GetRegionLoop(from)->GetCurve();
    if (CQvxCurve::IsClockwise(loop.GetCurve()) != CQvxCurve::IsClockwise(source)) loop.ReverseEntity();
  }
}

// Region loops offset by distance (holes first, then outlines), refitted.
void OffsetLoops(const CQvxCurve& region, CQvxCurves& out, double distance, const CQvxCurveCamData& cam, double t) {
  // The sign selects the side: the clearances pass a negative distance to move into the region. A
  // region too narrow for the offset can leave out empty, which the callers' loops accept.
  drawing::OffsetRegionLoops(region, out, distance, false);
  for (int i = 0; i < out.GetCount(); ++i) FitIfNeeded(*out.GetAt(i), cam, t);
}

// The kernel's tolerances for one region's clearance, restored on every way out.
class ClearanceTolerances {
 public:
  // The member saved_ is constructed before this body runs, so it exists before either tolerance
  // is changed.
  explicit ClearanceTolerances(const CQvxCurve& region) {
    const CRectD box = region.GetExtents();
    SetLinearTolerance(1e-7);
    // The scale is width plus height, at least 1: a 300 by 200 region gives 500. The absolute
    // values are there because extents may carry a negative height.
    SetToleranceScale(std::max(std::fabs(box.Width()) + std::fabs(box.Height()), 1.0));
  }

 private:
  ScopedGeoTolerance saved_;
};

// One piece of a hatch line; a is the end nearer the line's plus point, so the pieces of all lines
// run the same way until LinkHatch turns them.
struct Segment {
  CPoint2D a, b;
};

// Hatch lines at the angle, spacing s apart, inside the boundary loops and
// the region. The sweep covers the boundary's whole extent, so islands
// beyond a line that meets nothing are hatched too.
std::vector<Segment> MakeHatchLines(const CQvxCurves& boundary, const CQvxCurve& region, double angle, double s) {
  std::vector<Segment> out;
  // A spacing of zero would also keep the k * s loops below from ever ending.
  if (boundary.GetCount() == 0 || s <= kEps) return out;
  CRectD box = boundary.GetAt(0)->GetExtents();
  for (int i = 1; i < boundary.GetCount(); ++i) {
    const CRectD b = boundary.GetAt(i)->GetExtents();
    box.SetUnion(box.left, box.top, box.right, box.bottom, b.left, b.top, b.right, b.bottom);
  }
  const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // Each line extends 1.5 h either way from its origin. Half the box's diagonal is at most 0.71 h,
  // so a line at any angle starts and ends outside the box.
  const double h = std::max(std::fabs(box.Width()), std::fabs(box.Height()));
  // Half the diagonal plus one spacing. A 300 by 400 box with s = 10 gives 260, so k runs from -26
  // to 26, 53 lines in all.
  const double reach = std::hypot(box.Width(), box.Height()) / 2 + s;
  const double ux = std::cos(angle), uy = std::sin(angle);
  auto lineAt = [&](int k, std::vector<Segment>& pieces) {
    // Line k is shifted k * s along the normal of the direction; at angle 0 that is y = cy + k *
    // s.
    double ox = cx - k * s * uy, oy = cy + k * s * ux;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const CPoint2D plus(ox + 1.5 * h * ux, oy + 1.5 * h * uy), minus(ox - 1.5 * h * ux, oy - 1.5 * h * uy);
      CQvxCurve line(-1);
      line.SetAsLine(plus, minus);
      std::vector<CPoint2D> hits;
      for (int i = 0; i < boundary.GetCount(); ++i) {
        CPointArray points;
        line.Intersect(*boundary.GetAt(i), points, false);
        for (int k2 = 0; k2 < points.GetCount(); ++k2) hits.push_back(points[k2]);
      }
      // The intersections come loop by loop, so they are sorted along the line before they can be
      // paired as entry and exit.
      std::sort(hits.begin(), hits.end(),
                [&](const CPoint2D& p, const CPoint2D& q) { return Distance(p, plus) < Distance(q, plus); });
      // A line through a vertex can meet both adjoining segments at one point. Hits closer than
      // kEps to the last kept one are merged, or they would upset the pairing.
      std::vector<CPoint2D> kept;
      for (const CPoint2D& p : hits)
        if (kept.empty() || Distance(p, kept.back()) >= kEps) kept.push_back(p);
      // An even number of crossings pairs up as in and out; no hits at all is even too and ends
      // the line without pieces. An odd number, as when the line grazes a vertex, cannot be paired
      // and leads to another attempt.
      if (kept.size() % 2 == 0) {
        for (size_t i = 0; i + 1 < kept.size(); i += 2) {
          const CPoint2D mid((kept[i].x + kept[i + 1].x) / 2, (kept[i].y + kept[i + 1].y) / 2);
          // A midpoint outside the region shows that the pairing is wrong, and the whole line is
          // given up rather than one piece of it.
          if (!region.ContainsPoint(mid.x, mid.y)) return;
        }
        for (size_t i = 0; i + 1 < kept.size(); i += 2) pieces.push_back({kept[i], kept[i + 1]});
        return;
      }
      // Moves the line by 1/200 of the spacing in x and y before the next attempt. The last of the
      // 100 attempts stands 0.495 s from the first in each axis; after it the line yields nothing.
      ox += 0.005 * s;
      oy += 0.005 * s;
    }
  };
  std::vector<Segment> front;
  for (int k = 0; k * s <= reach; ++k) {
    std::vector<Segment> pieces;
    lineAt(k, pieces);
    // Inserting at the front puts the highest k first. With the negative k appended below, the
    // list sweeps from one side to the other, and neighbouring lines are neighbours in it.
    front.insert(front.begin(), pieces.begin(), pieces.end());
  }
  out = std::move(front);
  for (int k = -1; -k * s <= reach; --k) {
    std::vector<Segment> pieces;
    lineAt(k, pieces);
    out.insert(out.end(), pieces.begin(), pieces.end());
  }
  return out;
}

// Zig-zags: each path takes the remaining segments whose ends lie within w
// of its own ends.
std::vector<std::vector<CPoint2D>> LinkHatch(std::vector<Segment> segments, double w) {
  std::vector<std::vector<CPoint2D>> paths;
  while (!segments.empty()) {
    // Takes the first remaining segment as the seed. A w of 0 attaches nothing, so each segment
    // then becomes a path of its own.
    std::vector<CPoint2D> path{segments.front().a, segments.front().b};
    segments.erase(segments.begin());
    bool attached = true;
    while (attached) {
      attached = false;
      // After each attachment the scan restarts at the first remaining segment, as the path now
      // has a different end.
      for (size_t i = 0; i < segments.size() && !attached; ++i) {
        const Segment sg = segments[i];
        // Growth always happens at the back, so a match at the front reverses the path first. With
        // w = 6, path (50,0)-(0,0) and segment (50,4)-(0,4) have ends 4 apart: the path becomes
        // (0,0), (50,0), (50,4), (0,4).
        if (Distance(sg.a, path.front()) < w) {
          std::reverse(path.begin(), path.end());
          path.push_back(sg.a), path.push_back(sg.b);
        } else if (Distance(sg.b, path.back()) < w) {
          path.push_back(sg.b), path.push_back(sg.a);
        } else if (Distance(sg.b, path.front()) < w) {
          std::reverse(path.begin(), path.end());
          path.push_back(sg.b), path.push_back(sg.a);
        } else if (Distance(sg.a, path.back()) < w) {
          path.push_back(sg.a), path.push_back(sg.b);
        } else {
          continue;
        }
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
        attached = true;
      }
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

// Adds only the ring's segments, so the path must already end at the ring's start.
// MakeOffsetClearance adds that vertex just before the call.
void AppendCurve(CQvxCurve& path, const CQvxCurve& ring) {
  std::vector<CPathSegment> segs;
  ring.GetSegments(segs, true);
  for (const CPathSegment& s : segs) path.AddSegmentRecord(s);
}

void AddVertexDrillPoints(CQvxCurve& entity, const CQvxCurve& curve, const CToolpath& toolpath) {
  // The segments are copied out before any point is added, since MakeDrillPoints may pass the same
  // object as entity and as curve.
  std::vector<CPathSegment> segs;
  curve.GetSegments(segs, false);
  if (segs.empty()) return;
  // On a closed curve the last segment ends at the start, which would be drilled twice if it were
  // added here. A square gives 4 points, and so does an open polyline of 3 segments.
  if (!curve.IsClosed()) AddPoint(entity, kPaths, toolpath, CPoint2D(segs.front().sx, segs.front().sy));
  for (const CPathSegment& s : segs) AddPoint(entity, kPaths, toolpath, CPoint2D(s.ex, s.ey));
}

bool IsKind(const CQvxCurve& e, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), e.GetKind()) != kinds.end();
}

}  // namespace

// Toolpath lengths are in millimetres and the results in drawing units; the cutting width is not
// converted here because GetCuttingWidth is told the unit.
PathValues ComputePathValues(const CToolpath& toolpath, const CQvxCurves& drawing) {
  PathValues v;
  v.inch = drawing.IsInch();
  v.tolerance = MmToUnits(toolpath.tolerance, v.inch);
  v.cutterWidth = toolpath.tool.GetCuttingWidth(toolpath.finalDepth, v.inch);
  // Profiles stand off by a further tenth of the linear tolerance. In millimetres, a width of 6,
  // an allowance of 0.5 and a tolerance of 0.01 give 3.501 here and 3.5 for clearOffset.
  v.profileOffset = MmToUnits(toolpath.allowance + 0.1 * CurrentLinearTolerance(), v.inch) + v.cutterWidth / 2;
  v.clearOffset = MmToUnits(toolpath.allowance, v.inch) + v.cutterWidth / 2;
  v.stepover = MmToUnits(toolpath.tool.stepover, v.inch);
  return v;
}

void MakeProfilePaths(CQvxCurve& region, const CToolpath& toolpath, const CQvxCurves& drawing) {
  if (region.GetKind() != kKindRegion) return;
  CQvxCurveCamData& cam = Prepare(region, toolpath, drawing);
  const PathValues v = ComputePathValues(toolpath, drawing);
  CQvxCurves loops(CQvxCurves::ChildTag{});
  OffsetLoops(region, loops, v.profileOffset, cam, v.tolerance);
  // AlignStartPoints needs the largest loop last.
  drawing::SortClosedCurves(loops, drawing::AreaOrder::Ascending);
  // Twice the offset with some slack: an offset of 3.5 and a tolerance of 0.01 give about 7.04. A
  // start farther off than that does not count as the same place.
  AlignStartPoints(region, loops, 2 * (v.profileOffset + 2 * v.tolerance) + kEps);
  if (toolpath.rapidOptimised) OrderLoopsNearest(loops, region);
  OrientLoops(loops, region);
  // Overcuts come after the alignment, which would otherwise measure against the excursions as if
  // they belonged to the contour.
  if (toolpath.cornerOvercut) AddCornerOvercuts(loops, region, v.profileOffset, v.tolerance);
  // The index becomes the colour, so it follows the final order of the loops, including any
  // reordering for rapids.
  for (int i = 0; i < loops.GetCount(); ++i) AddPath(region, kPaths, toolpath, *loops.GetAt(i), i);
}

void MakeHatchClearance(CQvxCurve& region, const CToolpath& toolpath, const CQvxCurves& drawing) {
  if (region.GetKind() != kKindRegion) return;
  CQvxCurveCamData& cam = Prepare(region, toolpath, drawing);
  const PathValues v = ComputePathValues(toolpath, drawing);
  // Must stand before the first offset, and lives to the end of the function so that all the
  // offsets and intersections run under these tolerances.
  const ClearanceTolerances tolerances(region);
  CQvxCurves boundary(CQvxCurves::ChildTag{});
  // The hatch ends one stepover inside the finishing contour: with a clearOffset of 3 and a
  // stepover of 4 the lines stop 7 from the region's edge.
  OffsetLoops(region, boundary, -(v.stepover + v.clearOffset), cam, v.tolerance);
  for (const auto& zigzag : LinkHatch(MakeHatchLines(boundary, region, toolpath.hatchAngle, v.stepover), v.cutterWidth)) {
    CQvxCurve* e = AddGenerated(region, kPaths, toolpath.id);
    e->StartPolyline(zigzag.front());
    for (size_t i = 1; i < zigzag.size(); ++i) e->AddVertex(zigzag[i]);
    e->SetLayer(static_cast<int16_t>(-toolpath.id));
  }
  // The contour pass is stored after the zig-zags. It is made even when the hatch boundary came
  // out empty, as in a region too narrow for hatching.
  CQvxCurves finish(CQvxCurves::ChildTag{});
  OffsetLoops(region, finish, -v.clearOffset, cam, v.tolerance);
  if (toolpath.cornerOvercut) AddCornerOvercuts(finish, region, v.clearOffset, v.tolerance);
  for (int i = 0; i < finish.GetCount(); ++i) AddPath(region, kPaths, toolpath, *finish.GetAt(i), -1);
}

namespace {

// One level of the nested offsets: the kernel regions of a parent offset by
// the level's distance, walked one result region at a time. The levels of a
// small stepover on a large pocket run to tens of thousands, so they stand on
// a stack of these rather than on the call stack.
class NestedOffsetLevel {
 public:
  // Level 0 moves in by clearOffset and each deeper one by the stepover, so 3 and 4 give rings at
  // 3, 7, 11 and so on until an offset leaves nothing. The parent and the polygons are borrowed
  // and must outlive the level.
  NestedOffsetLevel(const CQvxCurve& parent, const GeoList* polygons, const PathValues& v, int depth)
      : parent_(parent), depth_(depth), offset_(depth == 0 ? v.clearOffset : v.stepover) {
    const GeoList* results = polygons;
    if (offset_ >= kEps) {
      // owned_ keeps the offset result alive, since polygons_ holds bare pointers into it. With no
      // offset at level 0 the caller's polygons are used directly.
      owned_.reset(drawing::OffsetKernelRegions(polygons, -offset_, false));
      results = owned_.get();
    } else if (depth > 0) {
      results = nullptr;  // no stepover: the same region again, without end
    }
    if (results)
      for (void* polygon : GeoListRange(results)) polygons_.push_back(polygon);
  }

  // The next region of the level's result; null when all were taken. The
  // region and its polygons stay valid until the next call.
  CQvxCurve* NextRegion() {
    for (;;) {
      // regionIndex_ begins at -1 because it is advanced before use. Results that are not regions
      // with a curve are passed over.
      while (made_ && ++regionIndex_ < made_->GetCount()) {
        CQvxCurve& r = *made_->GetAt(regionIndex_);
        if (r.GetKind() == kKindRegion && r.GetCurve()) return &r;
      }
      // Frees the regions handed out so far, which is what ends the validity of the last returned
      // pointer.
      made_.reset();
      if (nextPolygon_ >= polygons_.size()) return nullptr;
      // Each polygon gets a list of its own, so the level below offsets only the region just
      // returned and not its siblings.
      one_ = NewGeoList();
      if (!one_ || !ListAppend(one_.get(), polygons_[nextPolygon_++])) continue;
      made_ = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
      drawing::AddPolygonsAsRegions(*made_, one_.get());
      regionIndex_ = -1;
    }
  }
  const GeoList* RegionPolygons() const { return one_.get(); }
  const CQvxCurve& Parent() const { return parent_; }
  int Depth() const { return depth_; }
  double Offset() const { return offset_; }

 private:
  const CQvxCurve& parent_;
  int depth_;
  double offset_;
  GeoRegionListPtr owned_;
  std::vector<void*> polygons_;
  size_t nextPolygon_ = 0;
  GeoListPtr one_;
  std::unique_ptr<CQvxCurves> made_;
  int regionIndex_ = -1;
};

// Ring start points by square cells of twice the linking distance: a start
// closer than that distance to a point lies in the point's cell or one of its
// eight neighbours, with room for the rounding of the cell numbers.
class RingStartGrid {
 public:
  // The distance must be above 0, because Cell divides by the cell size. A distance of 6 gives
  // cells of 12: x = 13 falls in cell 1 and x = -1 in cell -1.
  explicit RingStartGrid(double distance) : cell_(2 * distance) {}
  void Add(size_t ring, const CPoint2D& start) { cells_[Key(Cell(start.x), Cell(start.y))].push_back(ring); }
  // The ring must have been added with this same start; the erase relies on finding it in that
  // cell.
  void Remove(size_t ring, const CPoint2D& start) {
    std::vector<size_t>& rings = cells_[Key(Cell(start.x), Cell(start.y))];
    rings.erase(std::find(rings.begin(), rings.end(), ring));
  }
  // Also visits rings farther away than the linking distance, so the caller has to measure. The
  // visitor must not add or remove rings while the cells are being walked.
  template <class Visit>
  void ForEachNear(const CPoint2D& p, Visit visit) const {
    const int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (int64_t x = cx - 1; x <= cx + 1; ++x)
      for (int64_t y = cy - 1; y <= cy + 1; ++y)
        if (const auto found = cells_.find(Key(x, y)); found != cells_.end())
          for (size_t ring : found->second) visit(ring);
  }

 private:
  // Far cells share the outermost number: neighbours stay neighbours.
  static constexpr double kMostCell = 1 << 30;
  int64_t Cell(double v) const {
    double q = std::floor(v / cell_);
    // Written as a negated comparison so that a NaN, which fails every comparison, also lands on
    // the bound instead of reaching the integer cast.
    if (!(q >= -kMostCell)) q = -kMostCell;
    if (!(q <= kMostCell)) q = kMostCell;
    return static_cast<int64_t>(q);
  }
  // Packs both cell numbers into one key. Within 2^30 either way, plus one for a neighbour, they
  // fit 32 bits, so distinct cells never share a key, negative ones included.
  static uint64_t Key(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  double cell_;
  std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

void AddNestedRings(const CQvxCurve& r, const NestedOffsetLevel& level, const PathValues& v,
                    const CQvxCurveCamData& cam, CQvxCurves& rings) {
  // Holes first, then the outline, as the loops of an offset come.
  CQvxCurves loops(CQvxCurves::ChildTag{});
  for (int h = 0; h < r.GetRegionLoopCount(); ++h) loops.AddCopy(*r.GetRegionLoop(h), nullptr, -999);
  CQvxCurve outline(-1);
  outline.SetPolylineCurve(r.GetCurve());
  loops.AddCopy(outline, nullptr, -999);
  // Arcs are fitted at the first level only, and on copies: the next level offsets the kernel
  // polygons, which this does not touch.
  if (level.Depth() == 0)
    for (int k = 0; k < loops.GetCount(); ++k) FitIfNeeded(*loops.GetAt(k), cam, v.tolerance);
  // Parent() is the region that was offset to make this level, and the threshold is twice that
  // offset: a stepover of 4 accepts starts up to 8 away.
  AlignStartPoints(level.Parent(), loops, 2 * level.Offset() + kEps);
  // Stored outline first, then the holes.
  rings.AddCopy(*loops.GetAt(loops.GetCount() - 1), nullptr, -999);
  for (int k = 0; k + 1 < loops.GetCount(); ++k) rings.AddCopy(*loops.GetAt(k), nullptr, -999);
}

}  // namespace

void MakeNestedOffsets(const CQvxCurve& source, const PathValues& v, const CQvxCurveCamData& cam, int depth,
                       CQvxCurves& rings) {
  if (source.GetKind() != kKindRegion) return;
  // Declared before the stack so that it is destroyed after it; the first level may hold pointers
  // into this list.
  GeoRegionListPtr polygons(drawing::RegionOffsetSources(source));
  if (!polygons) return;
  // Depth first: each region's rings, then all the rings inside it, then its
  // sibling's. The top level holds the region just taken while the next runs.
  std::vector<std::unique_ptr<NestedOffsetLevel>> levels;
  levels.push_back(std::make_unique<NestedOffsetLevel>(source, polygons.get(), v, depth));
  while (!levels.empty()) {
    // The levels are held by pointer, so this reference and the parent references survive when the
    // vector grows.
    NestedOffsetLevel& level = *levels.back();
    const CQvxCurve* r = level.NextRegion();
    // The level is exhausted, and popping it destroys the object that `level` refers to. The level
    // below then moves on to its next region.
    if (!r) {
      levels.pop_back();
      continue;
    }
    AddNestedRings(*r, level, v, cam, rings);
    // The new level refers to *r, which stays valid because the level below is not asked for
    // another region until this one has been popped.
    levels.push_back(std::make_unique<NestedOffsetLevel>(*r, level.RegionPolygons(), v, level.Depth() + 1));
  }
}

void MakeOffsetClearance(CQvxCurve& region, const CToolpath& toolpath, const CQvxCurves& drawing) {
  if (region.GetKind() != kKindRegion) return;
  CQvxCurveCamData& cam = Prepare(region, toolpath, drawing);
  const PathValues v = ComputePathValues(toolpath, drawing);
  const ClearanceTolerances tolerances(region);
  CQvxCurves rings(CQvxCurves::ChildTag{});
  // Without a stepover no rings are made, and the entity ends up with no clearance paths, the old
  // ones having been removed by Prepare.
  if (v.stepover > kEps) MakeNestedOffsets(region, v, cam, 0, rings);
  // Only a ring starting closer than w to a path's end is attached to it, so
  // the search looks at the starts near the end only: a small stepover makes
  // tens of thousands of rings, and scanning all that are left for each one
  // took tens of seconds.
  std::vector<const CQvxCurve*> left;
  for (int i = 0; i < rings.GetCount(); ++i)
    if (rings.GetAt(i)->GetKind() == kKindPolyline) left.push_back(rings.GetAt(i));
  const double w = v.cutterWidth;
  // The 1.0 only avoids a cell size of 0; with no cutter width the grid stays empty and each ring
  // becomes its own path.
  RingStartGrid startsNear(w > 0 ? w : 1.0);
  std::vector<CPoint2D> starts;
  for (size_t k = 0; k < left.size(); ++k) {
    starts.push_back(Start(*left[k]));
    if (w > 0) startsNear.Add(k, starts.back());
  }
  std::vector<bool> taken(left.size(), false);
  // Keeps the flag and the grid in step: a ring left in the grid could be found again and appended
  // twice.
  const auto take = [&](size_t k) {
    taken[k] = true;
    if (w > 0) startsNear.Remove(k, starts[k]);
  };
  // Seeds paths in ring order, so a path begins with the earliest ring not yet used.
  for (size_t first = 0; first < left.size(); ++first) {
    if (taken[first]) continue;
    take(first);
    CQvxCurve* path = AddGenerated(region, kPaths, toolpath.id);
    path->SetPolylineCurve(left[first]->GetCurve());
    path->SetLayer(static_cast<int16_t>(-toolpath.id));
    if (!(w > 0)) continue;
    for (;;) {
      const CPoint2D end = End(*path);
      // The nearest start, of equal ones the earliest ring; attached when closer than w.
      size_t best = left.size();
      double bestSquare = 0;
      startsNear.ForEachNear(end, [&](size_t k) {
        const double dx = starts[k].x - end.x, dy = starts[k].y - end.y, square = dx * dx + dy * dy;
        // The grid visits in cell order, not ring order, so equal distances are settled by the
        // index to keep the result independent of the cells.
        if (best == left.size() || square < bestSquare || (square == bestSquare && k < best)) {
          best = k;
          bestSquare = square;
        }
      });
      // The grid can offer rings beyond w, so the real limit is applied here. With w = 6, square
      // rings that start in a corner link at a stepover of 4 (starts 5.66 apart) but not at 5
      // (7.07).
      if (best == left.size() || Distance(starts[best], end) >= w) break;
      take(best);
      // Draws the straight link to the ring's start, from which AppendCurve continues. A closed
      // ring ends there again, so the next search starts from that same point.
      path->AddVertex(starts[best]);
      AppendCurve(*path, *left[best]);
    }
  }
}

void MakeVectorPaths(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing) {
  if (!IsKind(entity, {kKindLine, kKindArc, kKindPolyline, kKindRegion})) return;
  CQvxCurveCamData& cam = Prepare(entity, toolpath, drawing);
  const PathValues v = ComputePathValues(toolpath, drawing);
  CQvxCurves made(CQvxCurves::ChildTag{});
  // An allowance of either sign offsets the entity; without one the path follows the entity
  // itself.
  if (std::fabs(toolpath.allowance) > kEps) {
    drawing::OffsetOriented(entity, made, MmToUnits(toolpath.allowance, v.inch), true);
  } else if (entity.GetKind() == kKindLine) {
    CQvxCurve line(-1);
    line.StartPolyline(Start(entity));
    line.AddVertex(End(entity));
    made.AddCopy(line, nullptr, -999);
  } else if (entity.GetKind() == kKindRegion) {
    for (const GeoCurve* c : SourceLoops(entity)) {
      CQvxCurve loop(-1);
      if (c && loop.SetPolylineCurve(c)) made.AddCopy(loop, nullptr, -999);
    }
  } else {
    // Works on a copy, so that the drawing's own arc or polyline is not converted. The cam data is
    // dropped because only the shape is wanted.
    CQvxCurve copy(-1);
    copy.CopyFrom(entity);
    copy.DeleteCamData();
    // Accepts the copy if it was converted or if it already was a polyline.
    if (copy.ConvertToPolyline() || copy.GetKind() == kKindPolyline) made.AddCopy(copy, nullptr, -999);
  }
  for (int i = 0; i < made.GetCount(); ++i) {
    CQvxCurve& path = *made.GetAt(i);
    if (path.GetKind() != kKindPolyline || !path.GetCurve()) continue;
    FitIfNeeded(path, cam, v.tolerance);
    AddPath(entity, kPaths, toolpath, path, -1);
  }
}

void MakeDrillPoints(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing) {
  if (!IsKind(entity, {kKindLine, kKindArc, kKindPolyline, kKindPoint, kKindRegion})) return;
  Prepare(entity, toolpath, drawing);
  // A point entity is drilled once whatever the options say. For other kinds the position is the
  // middle of the extents, so an outline from (0,0) to (40,20) gives (20,10); for an open arc this
  // is not the arc's centre.
  if (toolpath.drillCentres || entity.GetKind() == kKindPoint) {
    const CRectD box = entity.GetExtents();
    AddPoint(entity, kPaths, toolpath, CPoint2D((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  }
  if (!toolpath.drillVertices || entity.GetKind() == kKindPoint) return;
  if (entity.GetKind() == kKindLine || entity.GetKind() == kKindArc) {
    AddPoint(entity, kPaths, toolpath, Start(entity));
    AddPoint(entity, kPaths, toolpath, End(entity));
  } else if (entity.GetKind() == kKindPolyline) {
    AddVertexDrillPoints(entity, entity, toolpath);
  } else {
    for (const GeoCurve* c : SourceLoops(entity)) {
      CQvxCurve loop(-1);
      if (c && loop.SetPolylineCurve(c)) AddVertexDrillPoints(entity, loop, toolpath);
    }
  }
}

void MakePreDrillPoints(CQvxCurve& entity, const CToolpath& toolpath, const CQvxCurves& drawing) {
  // Done before the preDrilling test, so switching pre-drilling off clears the points made
  // earlier.
  RemoveCamGeometry(entity, kPreDrillPoints, toolpath.id);
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam || !toolpath.preDrilling) return;
  CopyUnitsToCamData(entity, drawing);
  const bool inch = drawing.IsInch();
  const CQvxCurves& paths = cam->Paths(kPaths);
  const CQvxCurves& pieces = cam->Paths(kBridgedPieces);
  // Only profiles are treated as bridged, and only if this toolpath has pieces on the entity, so
  // the pieces must have been generated before this runs.
  const bool bridged = toolpath.kind == CToolpath::kProfile && HasCamGeometry(entity, kBridgedPieces, toolpath.id);
  const double depth = MmToUnits(toolpath.finalDepth, inch), height = MmToUnits(cam->bridges.value, inch);
  for (int i = 0; i < paths.GetCount(); ++i) {
    const CQvxCurve& path = *paths.GetAt(i);
    if (path.IsErased() || path.GetLayer() != -toolpath.id) continue;
    if (!bridged) {
      AddPoint(entity, kPreDrillPoints, toolpath, Start(path));
      continue;
    }
    std::vector<const CQvxCurve*> own;
    // Pieces belong to a path when both the toolpath mark and the colour agree; the colour is the
    // loop index set in MakeProfilePaths.
    for (int k = 0; k < pieces.GetCount(); ++k)
      if (pieces.GetAt(k)->GetLayer() == -toolpath.id && pieces.GetAt(k)->GetColor() == path.GetColor())
        own.push_back(pieces.GetAt(k));
    const CPoint2D start = Start(path);
    // With depth 10 and bridge height 2 there are 8 units above the bridges, so the path's own
    // start is drilled, and on request the start of each piece. With depth 2 and height 2 nothing
    // is left above, and only the pieces' starts count.
    if (depth - height > kEps) {
      AddPoint(entity, kPreDrillPoints, toolpath, start);
      if (toolpath.preDrillBridgePlunges)
        for (const CQvxCurve* p : own)
          if (Distance(Start(*p), start) >= kEps) AddPoint(entity, kPreDrillPoints, toolpath, Start(*p));
    } else if (!own.empty()) {
      // Without the option only the first piece gets a hole.
      const size_t count = toolpath.preDrillBridgePlunges ? own.size() : 1;
      for (size_t k = 0; k < count; ++k) AddPoint(entity, kPreDrillPoints, toolpath, Start(*own[k]));
    }
  }
}

// Returns an empty string on success, otherwise the reason, which has already been shown. The tool
// check comes first, so a refusal leaves the drawing as it was.
std::string GeneratePaths(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll) {
  if (std::string why = toolpath.ValidateTools(); !why.empty()) {
    platform::ShowError(why);
    return why;
  }
  for (int32_t id : toolpath.entityIds) {
    CQvxCurve* e = drawing.FindById(id);
    // Ids whose entity is missing, erased or without cam data are skipped without an error.
    if (!e || e->IsErased() || !e->GetCamData(false)) continue;
    if (regenerateAll) {
      // Bridge pieces and pre-drill points depend on the paths, so all three lists are cleared
      // together.
      for (PathList list : {kPaths, kBridgedPieces, kPreDrillPoints}) RemoveCamGeometry(*e, list, toolpath.id);
    } else if (HasCamGeometry(*e, kPaths, toolpath.id)) {
      // Entities that already have paths keep them, so a partial update fills in only those that
      // have none.
      continue;
    }
    // Each maker checks the entity's kind itself and returns early on one it cannot use, such as a
    // line in a profile toolpath.
    switch (toolpath.kind) {
      case CToolpath::kProfile: MakeProfilePaths(*e, toolpath, drawing); break;
      case CToolpath::kAreaClearance:
        if (toolpath.clearanceStrategy == 0) {
          MakeHatchClearance(*e, toolpath, drawing);
        } else {
          MakeOffsetClearance(*e, toolpath, drawing);
        }
        break;
      case CToolpath::kAlongVector: MakeVectorPaths(*e, toolpath, drawing); break;
      case CToolpath::kDrilling: MakeDrillPoints(*e, toolpath, drawing); break;
      default: break;
    }
  }
  return {};
}

void GeneratePreDrillPoints(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll) {
  for (int32_t id : toolpath.entityIds) {
    CQvxCurve* e = drawing.FindById(id);
    if (!e || e->IsErased() || !e->GetCamData(false)) continue;
    // Without regenerateAll, existing points stay even if the settings have changed since.
    if (!regenerateAll && HasCamGeometry(*e, kPreDrillPoints, toolpath.id)) continue;
    MakePreDrillPoints(*e, toolpath, drawing);
  }
}

// The order is fixed: pre-drill points look at the paths and at the bridged pieces. If the tools
// are refused, neither later stage runs and the reason goes back to the caller.
std::string UpdateToolpathGeometry(const CToolpath& toolpath, CQvxCurves& drawing, bool regenerateAll) {
  if (std::string why = GeneratePaths(toolpath, drawing, regenerateAll); !why.empty()) return why;
  GenerateBridgePieces(toolpath, drawing, regenerateAll);
  GeneratePreDrillPoints(toolpath, drawing, regenerateAll);
  return {};
}

}  // namespace cam
