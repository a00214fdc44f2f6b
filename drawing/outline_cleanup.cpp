/*
 * Turns glyph outlines into open polyline strokes by moving entities out of one collection and
 * into another. CleanEngravingOutlines runs three passes over the same two collections, and each
 * pass sees only the outlines the one before it left behind. RemoveRetracedSegments and
 * OpenByOrientation gather their pieces in a temporary child collection of the target, join them
 * there with JoinChains and merge the result. Removals shift the indices, so the loops find
 * entities again by id or address, or hold the index still after a removal.
 */
#include "drawing/outline_cleanup.h"

#include "drawing/polyline_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"

using namespace drawing;

namespace {

// An absolute distance that does not follow the drawing tolerance. It decides equal extents, split
// points that fall on a segment's own end, and the meeting distance when temporary pieces are
// joined.
constexpr double kCoincident = 1e-7;
// A turn this close to a half turn retraces the path.
constexpr double kCuspAngle = 0.005;
// Outlines enclosing less than this many squared tolerances are specks, not letters.
constexpr double kSpeckAreas = 10;

// Heading in radians on leaving the start. An arc's tangent is its start angle plus a quarter turn
// in the direction of the sweep: from angle 0 it heads pi/2 for a positive sweep and -pi/2 for a
// negative one.
double StartDirection(const CPathSegment& s) {
  if (!s.arc) return std::atan2(s.ey - s.sy, s.ex - s.sx);
  return s.startAngle + (s.sweep < 0 ? -1 : 1) * std::numbers::pi / 2;
}

// The same quarter turn, taken at the arc's end angle. The result is not normalised: a half circle
// from angle 0 with sweep pi ends heading 3pi/2, and FindCusps reduces the difference.
double EndDirection(const CPathSegment& s) {
  if (!s.arc) return std::atan2(s.ey - s.sy, s.ex - s.sx);
  return s.startAngle + s.sweep + (s.sweep < 0 ? -1 : 1) * std::numbers::pi / 2;
}

bool SameExtents(const CRectD& a, const CRectD& b) {
  return std::fabs(a.left - b.left) <= kCoincident && std::fabs(a.right - b.right) <= kCoincident &&
         std::fabs(a.top - b.top) <= kCoincident && std::fabs(a.bottom - b.bottom) <= kCoincident;
}

}  // namespace

// The copy brings over the entity's attributes and its geometry is then replaced. The curve is a
// copy too, so the caller may remove the source afterwards, as MergeCoincidentOutlines does.
// Without a display curve nothing is added.
void drawing::AddOutlineAsPolyline(CQvxCurves& target, const CQvxCurve& entity) {
  const GeoCurve* display = entity.GetDisplayCurve();
  if (!display) return;
  CQvxCurve& e = *target.GetAt(target.AddCopy(entity, nullptr, -999));
  e.Reset(false, false);
  e.SetKind(kKindPolyline);
  e.SetCurve(CopyCurve(display));
  e.FitArcs(CurrentLinearTolerance());
  e.UpdateBounds();
}

// Pairs go first, while both outlines are still whole: the later passes open outlines or break
// them into strokes, after which a partner with equal extents could no longer be found.
void drawing::CleanEngravingOutlines(CQvxCurves& outlines, CQvxCurves& target) {
  MergeCoincidentOutlines(outlines, target);
  OpenRetracedOutlines(outlines, target);
  RemoveRetracedSegments(outlines, target);
}

void drawing::MergeCoincidentOutlines(CQvxCurves& outlines, CQvxCurves& target) {
  if (outlines.GetCount() < 2) return;
  const double t = CurrentLinearTolerance();
  // Ids are kept because each merge removes two entities and shifts the indices; a candidate
  // already merged is simply not found again. With t = 0.01 an outline needs an area above 0.001
  // to be listed.
  std::vector<int32_t> candidates;
  for (int i = 0; i < outlines.GetCount(); ++i)
    if (outlines.GetAt(i)->GetArea() > kSpeckAreas * t * t) candidates.push_back(outlines.GetAt(i)->GetId());
  for (size_t i = 0; i < candidates.size(); ++i) {
    CQvxCurve* a = outlines.FindById(candidates[i]);
    if (!a) continue;
    for (size_t j = i + 1; j < candidates.size(); ++j) {
      CQvxCurve* b = outlines.FindById(candidates[j]);
      if (!b || !SameExtents(a->GetExtents(), b->GetExtents())) continue;
      outlines.RemoveById(candidates[j]);
      // a has to be copied before its own removal, and the inner loop must end because a is gone
      // afterwards. Of three outlines with equal extents the first two form the pair and the third
      // stays for the next passes.
      AddOutlineAsPolyline(target, *a);
      outlines.RemoveById(candidates[i]);
      break;
    }
  }
}

// Segment i starts at a cusp when it leaves opposite to the direction in which the one before
// arrived. Arriving at heading 0 and leaving at pi gives a difference of 0, a cusp; leaving at
// pi/2 gives -pi/2, a plain corner.
std::vector<int> drawing::FindCusps(const std::vector<CPathSegment>& segments) {
  std::vector<int> out;
  const int n = static_cast<int>(segments.size());
  if (n < 2) return out;
  for (int i = 0; i < n; ++i) {
    const CPathSegment& before = segments[static_cast<size_t>(i == 0 ? n - 1 : i - 1)];
    double d = StartDirection(segments[static_cast<size_t>(i)]) - (EndDirection(before) + std::numbers::pi);
    // Brings the difference into -pi to pi, so that whole turns between the two headings do not
    // hide a cusp: -2pi becomes 0.
    d = std::remainder(d, 2 * std::numbers::pi);
    if (std::fabs(d) < kCuspAngle) out.push_back(i);
  }
  return out;
}

void drawing::OpenRetracedOutlines(CQvxCurves& outlines, CQvxCurves& target) {
  for (int i = 0; i < outlines.GetCount();) {
    const CQvxCurve& e = *outlines.GetAt(i);
    std::vector<CPathSegment> segments;
    e.GetSegments(segments, true);
    bool taken = false;
    if (segments.size() == 2) {
      // The two segments run out and back between the same points, so the end points of the first
      // give the whole stroke.
      CQvxCurve& line = *target.GetAt(target.AddCopy(e, nullptr, -999));
      line.StartPolyline(CPoint2D(segments[0].sx, segments[0].sy));
      line.AddVertex(CPoint2D(segments[0].ex, segments[0].ey));
      taken = true;
    } else if (const std::vector<int> cusps = FindCusps(segments); cusps.size() == 2) {
      // FindCusps lists indices in ascending order, so j < k. The path takes segments j to k - 1,
      // and the others, which run back, are dropped: cusps 1 and 4 give the start points of
      // segments 1, 2, 3 and 4.
      const int j = cusps[0], k = cusps[1];
      CQvxCurve& path = *target.GetAt(target.AddCopy(e, nullptr, -999));
      path.StartPolylineReserve(CPoint2D(segments[static_cast<size_t>(j)].sx, segments[static_cast<size_t>(j)].sy),
                                k - j + 2);
      for (int s = j + 1; s <= k; ++s)
        path.AddVertexReserved(segments[static_cast<size_t>(s)].sx, segments[static_cast<size_t>(s)].sy);
      path.UpdateBounds();
      path.FitArcs(CurrentLinearTolerance());
      taken = true;
    }
    // After a removal the next outline sits at i, so the index must not advance. The reference e
    // is dead from here on.
    if (taken)
      outlines.RemoveAt(i);
    else
      ++i;
  }
}

namespace {

// Neighbours are lines, arcs and polylines: only their geometry can join a
// chain, and a neighbour is deleted once joined.
bool Chainable(const CQvxCurve& e, bool asNeighbour) {
  const int k = e.GetKind();
  // Closed entities are left out because they have no free end to meet.
  if (e.IsErased() || !e.GetDisplayCurve() || k == kKindConstructionLine || k == kKindRay || k == kKindPoint ||
      e.IsClosed())
    return false;
  return !asNeighbour || k == kKindLine || k == kKindArc || k == kKindPolyline;
}

// Widened by the meeting distance itself: a percentage of a straight
// line's zero height would never reach a neighbour just beside its end.
CRectD ChainBox(const CQvxCurve& e, double t) {
  CRectD box = e.GetExtents();
  box.Inflate(t, t);
  return box;
}

// Indices into the searched collection, -1 for none. They hold only until the collection changes,
// so JoinChains turns them into pointers before it removes anything.
struct ChainNeighbours {
  int start = -1, startEnd = 0;  // touches the searching entity's start, with its end 0 or 1
  int end = -1, endEnd = 0;
};

// Searches only the entities after i and stops once both ends have a neighbour. Distances must be
// strictly below t. While one end is still open, a nearer candidate can replace the one already
// found for the other end.
ChainNeighbours FindChainNeighbours(const CQvxCurves& c, int i, double t) {
  ChainNeighbours n;
  const CQvxCurve& p = *c.GetAt(i);
  CPoint2D S, E;
  if (!p.GetEndPoint(0, S) || !p.GetEndPoint(1, E)) return n;
  const CRectD box = ChainBox(p, t);
  double bestStart = t, bestEnd = t;
  for (int j = i + 1; j < c.GetCount() && (n.start < 0 || n.end < 0); ++j) {
    const CQvxCurve& q = *c.GetAt(j);
    if (!Chainable(q, true)) continue;
    const CRectD b = ChainBox(q, t);
    // A coarse filter only: both boxes are widened by t, so boxes up to 2t apart still pass, and
    // the distances between the ends decide.
    if (!box.Intersects(b.left, b.top, b.right, b.bottom)) continue;
    CPoint2D s, e;
    if (!q.GetEndPoint(0, s) || !q.GetEndPoint(1, e)) continue;
    const CPoint2D ends[2] = {s, e};
    for (int k = 0; k < 2; ++k) {
      if (const double d = std::hypot(ends[k].x - S.x, ends[k].y - S.y); d < bestStart) bestStart = d, n.start = j, n.startEnd = k;
      if (const double d = std::hypot(ends[k].x - E.x, ends[k].y - E.y); d < bestEnd) bestEnd = d, n.end = j, n.endEnd = k;
    }
  }
  return n;
}

// The entity's path as a polyline curve (arcs keep their bulges).
GeoCurvePtr ChainCurve(const CQvxCurve& e) {
  // The conversion works on a scratch entity, so the one in the collection stays as it is when a
  // step fails.
  CQvxCurve copy(-1);
  copy.CopyFrom(e);
  if (!copy.ConvertToPolyline()) return nullptr;
  GeoCurvePtr curve = copy.DetachCurve();
  return curve && curve->kind == GeoKindPolyline ? std::move(curve) : nullptr;
}

// Adds a converted copy of the piece to the chain's end. The piece itself is untouched; the caller
// removes it from the collection once this returns true.
bool AppendPiece(GeoCurve* chain, const CQvxCurve& piece, bool reversed) {
  GeoCurvePtr curve = ChainCurve(piece);
  if (!curve) return false;
  // A piece that meets the chain with its end 1 has to be turned round so that it starts at the
  // joint.
  if (reversed) CQvxCurve::Reverse(curve.get());
  // The piece starts within the meeting distance of the chain's end: the
  // shared vertex appears once, where the chain has it.
  CPoint2D end;
  GeoVertexArray* v = drawing::PolylineVertices(curve.get());
  if (v && v->count > 0 && GetPathEndPoint(chain, end)) {
    v->verts[0].x = end.x;
    v->verts[0].y = end.y;
  }
  return AppendCurve(curve.get(), chain);
}

// Finds an entity by address just before it is removed, since earlier removals may have moved it.
int IndexOf(const CQvxCurves& c, const CQvxCurve* e) {
  for (int i = 0; i < c.GetCount(); ++i)
    if (c.GetAt(i) == e) return i;
  return -1;
}

}  // namespace

void drawing::JoinChains(CQvxCurves& c, double t) {
  for (int i = 0; i < c.GetCount() - 1;) {
    CQvxCurve* p = c.GetAt(i);
    if (!Chainable(*p, false)) {
      ++i;
      continue;
    }
    ChainNeighbours n = FindChainNeighbours(c, i, t);
    bool close = false;
    // One entity meeting both ends can be appended only once, so it is kept as the start
    // neighbour. If p is shorter than t, a single end of it may be near both ends of p; startEnd
    // then equals endEnd and nothing is closed.
    if (n.start >= 0 && n.start == n.end) {
      close = n.startEnd != n.endEnd;  // its two ends on p's two ends
      n.end = -1;
    }
    if (n.start < 0 && n.end < 0) {
      ++i;
      continue;
    }
    GeoCurvePtr chain = ChainCurve(*p);
    if (!chain) {
      ++i;
      continue;
    }
    CQvxCurve* before = n.start >= 0 ? c.GetAt(n.start) : nullptr;
    CQvxCurve* after = n.end >= 0 ? c.GetAt(n.end) : nullptr;
    bool joined = false;
    if (after && AppendPiece(chain.get(), *after, n.endEnd == 1)) {
      c.RemoveAt(IndexOf(c, after));
      joined = true;
    }
    if (before) {
      // AppendPiece works at the chain's end, so the chain is reversed to bring p's start there.
      // It stays reversed, and the joined path can run against p's direction.
      CQvxCurve::Reverse(chain.get());
      if (AppendPiece(chain.get(), *before, n.startEnd == 1)) {
        c.RemoveAt(IndexOf(c, before));
        joined = true;
      }
    }
    if (!joined) {
      ++i;
      continue;
    }
    // Pieces found one by one can bring the far end back within t of the
    // start: the chain is closed then too.
    if (!close) {
      CPoint2D s, e;
      // More than two segments are required, so a path of two whose ends come close together stays
      // open.
      close = GetPathStartPoint(chain.get(), s) && GetPathEndPoint(chain.get(), e) &&
              std::hypot(s.x - e.x, s.y - e.y) < t && PolylinePieces(chain.get()).size() > 2;
    }
    if (close) {
      // The far end already lies within t of the start: it moves onto it
      // rather than adding a segment of almost no length.
      GeoPoint s{};
      if (::GetCurveStartPoint(chain.get(), &s) && PolylineRemoveLast(chain.get())) PolylineAddPoint(chain.get(), s);
    }
    // A polyline keeps its place and takes the longer curve. Any other kind is replaced by a new
    // polyline entity, and p is removed last because its style and kind are read first.
    if (p->GetKind() == kKindPolyline) {
      p->SetCurve(std::move(chain));
      p->UpdateBounds();
      p->SetChanged(true);
    } else {
      CQvxCurve* made = c.GetAt(c.AddNew());
      made->CopyStyle(*p);
      made->SetPolylineCurve(std::move(chain));
      made->UpdateBounds();
      c.RemoveAt(IndexOf(c, p));
    }
  }
}

void drawing::OpenByOrientation(CQvxCurves& outlines, CQvxCurves& target, int orientation) {
  CQvxCurves temporary(CQvxCurves::ChildTag{}, target);
  for (int i = 0; i < outlines.GetCount(); ++i) {
    CQvxCurve& copy = *temporary.GetAt(temporary.AddCopy(*outlines.GetAt(i), nullptr, -999));
    // A copy that cannot be converted stays in temporary as it is, so it still goes on to the
    // joining and the merge.
    if (!copy.ConvertToPolyline()) continue;
    const int segments = copy.GetSegmentCount();
    const int turning = GetCurveArea(copy.GetCurve(), false) < 0 ? 1 : 0;
    if (segments == 2 || (segments > 2 && turning != orientation)) {
      GeoCurvePtr open = CopyCurve(copy.GetCurve());
      // Dropping the last vertex takes the last segment with it: a square of four segments becomes
      // an open path of three. The work is done on a copied curve, so a failure leaves the entity
      // whole.
      if (open && PolylineRemoveLast(open.get())) {
        copy.SetCurve(std::move(open));
        copy.UpdateBounds();
      }
    }
  }
  outlines.RemoveAll();
  JoinChains(temporary, kCoincident);
  target.Merge(temporary, false, nullptr, false);
}

namespace {

// Outlines with this many segments or more are real shapes, not strokes.
constexpr size_t kMostStrokeSegments = 25;
// Segments shorter than this part of the collection's height are not split.
constexpr double kSplitLengthPart = 0.2;
// Bounds the splitting for each outline, as every split adds a segment that may be split again.
constexpr int kMostSplits = 10;

// Sum of the distances along both axes, never less than the straight distance: offsets of 3 and 4
// give 7, not 5.
double L1(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) + std::fabs(ay - by); }

// Whether (x, y) lies on the straight segment within aperture.
bool OnStraightSegment(const CPathSegment& g, double x, double y, double aperture) {
  const double dx = g.ex - g.sx, dy = g.ey - g.sy, len2 = dx * dx + dy * dy;
  if (len2 <= 0) return false;
  // The clamp measures points beyond an end from that end: on a segment from (0, 0) to (10, 0),
  // the point (12, 0) gives u = 1 and a distance of 2.
  const double u = std::clamp(((x - g.sx) * dx + (y - g.sy) * dy) / len2, 0.0, 1.0);
  return std::hypot(g.sx + u * dx - x, g.sy + u * dy - y) <= aperture;
}

// Splits a long straight segment where another long one starts (or ends) on
// it, so that the halves of a retraced stroke line up segment by segment.
void SplitAtMeetings(std::vector<CPathSegment>& segs, double longest, double aperture) {
  int splits = 0;
  for (size_t g = 0; g < segs.size() && splits < kMostSplits;) {
    bool split = false;
    if (!segs[g].arc && segs[g].Length() >= longest) {
      for (size_t h = 0; h < segs.size() && !split; ++h) {
        if (h == g || segs[h].Length() < longest) continue;
        for (const auto& [x, y] : {std::pair{segs[h].sx, segs[h].sy}, std::pair{segs[h].ex, segs[h].ey}}) {
          const CPathSegment& s = segs[g];
          // Points on the segment's own ends are skipped, as they would split off a part of no
          // length.
          if (!OnStraightSegment(s, x, y, aperture) || L1(x, y, s.sx, s.sy) <= kCoincident ||
              L1(x, y, s.ex, s.ey) <= kCoincident)
            continue;
          // Copied before the first part is shortened. The insertion may move the vector's
          // storage, so s must not be used after it; x and y are copies held by the pairs. A
          // segment 0-10 met at 4 becomes 0-4 and 4-10.
          CPathSegment second = s;
          second.sx = x, second.sy = y;
          segs[g].ex = x, segs[g].ey = y;
          segs.insert(segs.begin() + static_cast<std::ptrdiff_t>(g) + 1, second);
          split = true;
          break;
        }
      }
    }
    if (split && ++splits) continue;  // on from the first part
    ++g;
  }
}

}  // namespace

void drawing::RemoveRetracedSegments(CQvxCurves& outlines, CQvxCurves& target) {
  if (outlines.GetCount() == 0) return;
  outlines.RecomputeExtents(false);
  const CRectD box = outlines.GetExtents(false);
  // Despite the name this is the least length a segment needs to be split: 10 for a collection 50
  // high.
  const double longest = kSplitLengthPart * std::fabs(box.bottom - box.top);
  const double t = CurrentLinearTolerance();
  CQvxCurves temporary(CQvxCurves::ChildTag{}, target);
  for (int i = 0; i < outlines.GetCount();) {
    std::vector<CPathSegment> segs;
    outlines.GetAt(i)->GetSegments(segs, true);
    if (segs.size() >= kMostStrokeSegments) {
      ++i;
      continue;
    }
    SplitAtMeetings(segs, longest, 2 * t);
    // Of two segments tracing one path both ways, the later one stays.
    std::vector<bool> gone(segs.size(), false);
    // A retrace has its start on the other's end and its end on the other's start, so 0-5 and 5-0
    // differ by 0. Out, back and out again over one path leaves only the last segment.
    for (size_t g = 0; g < segs.size(); ++g)
      for (size_t h = g + 1; h < segs.size() && !gone[g]; ++h)
        if (!gone[h] && L1(segs[h].sx, segs[h].sy, segs[g].ex, segs[g].ey) +
                                L1(segs[h].ex, segs[h].ey, segs[g].sx, segs[g].sy) <
                            t)
          gone[g] = true;
    CQvxCurve* stroke = nullptr;
    const CPathSegment* previous = nullptr;
    for (size_t g = 0; g < segs.size(); ++g) {
      if (gone[g]) continue;
      const CPathSegment& s = segs[g];
      // A gap wider than t starts a new stroke. Across a smaller one the stroke runs on from the
      // previous end, and the start of s is not added.
      if (!stroke || L1(s.sx, s.sy, previous->ex, previous->ey) > t) {
        stroke = temporary.GetAt(temporary.AddNew());
        stroke->CopyStyle(*outlines.GetAt(i));
        stroke->StartPolyline(CPoint2D(s.sx, s.sy));
      }
      stroke->AddVertex(CPoint2D(s.ex, s.ey));
      previous = &s;
    }
    outlines.RemoveAt(i);
  }
  // JoinChains filters neighbours by their extents, so the bounds must be current before it runs.
  for (int i = 0; i < temporary.GetCount(); ++i) temporary.GetAt(i)->UpdateBounds();
  JoinChains(temporary, kCoincident);
  target.Merge(temporary, false, nullptr, false);
}
