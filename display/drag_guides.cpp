/*
 * Turns a handle under the mouse into tracking lines for the view's list. Each of the two public
 * functions checks its arguments, wraps the list in a short-lived GuideBuilder and switches on the
 * entity's kind to pick the guides that fit. The builder decides from the ortho flag and the
 * drafting state whether horizontal, vertical and diagonal lines are added, while tangents,
 * perpendiculars and circles don't depend on either. A kind without a case gets no guides.
 */
#include "display/drag_guides.h"

#include <cmath>
#include <numbers>

#include "display/entity_grips.h"
#include "display/tracking_lines.h"
#include "drawing/block_reference.h"
#include "drawing/qvx_curve.h"
#include "drawing/xref.h"
#include "geometry/path_segment.h"
#include "geometry/point_array.h"

namespace display {
namespace {

using namespace drawing;


class GuideBuilder {
 public:
  GuideBuilder(SmartTrackList& list, bool ortho, const DraftingState& state)
      : list_(list), ortho_(ortho), state_(state) {}

  // With always set the pair is added even when ortho is off; a point entity, which has no
  // direction of its own to offer, asks for this.
  void Ortho(const CPoint2D& p, bool always = false) {
    if (!ortho_ && !always) return;
    list_.AddRay(p, 0.0, TrackKind::kOrtho);
    list_.AddRay(p, std::numbers::pi / 2, TrackKind::kOrtho);
  }
  void FortyFive(const CPoint2D& p) {
    if (!state_.fortyFive) return;
    list_.AddRay(p, std::numbers::pi / 4, TrackKind::kFortyFive);
    list_.AddRay(p, 3 * std::numbers::pi / 4, TrackKind::kFortyFive);
  }
  void OrthoAndFortyFive(const CPoint2D& p) {
    Ortho(p);
    FortyFive(p);
  }
  // The angle is in radians; 0 gives the tangent along x and the perpendicular at pi / 2.
  void TangentPair(const CPoint2D& p, double angle) {
    list_.AddRay(p, angle, TrackKind::kTangent);
    list_.AddRay(p, angle + std::numbers::pi / 2, TrackKind::kPerpendicular);
  }
  // The circle of an arc segment, the line of a straight one.
  void Segment(const CPathSegment& s) {
    if (s.arc)
      list_.AddCircle(CPoint2D(s.cx, s.cy), s.radius);
    else
      list_.AddSegment(CPoint2D(s.ex, s.ey), CPoint2D(s.sx, s.sy), TrackKind::kTangent);
  }
  // A segment number that the curve can't supply adds nothing, so callers need not check the
  // number first.
  void SegmentWithEnds(const CQvxCurve& holder, int k) {
    CPathSegment s;
    if (!holder.GetSegment(s, k, true)) return;
    Segment(s);
    OrthoAndFortyFive(CPoint2D(s.sx, s.sy));
    OrthoAndFortyFive(CPoint2D(s.ex, s.ey));
  }
  SmartTrackList& List() { return list_; }

 private:
  SmartTrackList& list_;
  bool ortho_;
  const DraftingState& state_;
};

double Dir(const CPoint2D& from, const CPoint2D& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// A region's outline or loop holding the vertex (or segment), and the local index.
const CQvxCurve* RegionHolder(const CQvxCurve& e, int index, bool segment, int& local) {
  int loop = -1, base = 0;
  const GeoCurve* curve = nullptr;
  if (!(segment ? e.LocateRegionSegment(index, loop, curve, base) : e.LocateRegionVertex(index, loop, curve, base)))
    return nullptr;
  // The index counts through the whole region and base is where the found curve starts, so index 6
  // with base 4 is that curve's number 2. A loop of -1 stands for the outline, which is the region
  // entity itself.
  local = index - base;
  return loop >= 0 ? e.GetRegionLoop(loop) : &e;
}

// Takes the segments before and after vertex i: vertex 3 gives segments 2 and 3, vertex 1 gives 0
// and 1. Vertex 0 has none before it, so both calls use segment 0 and the list drops the repeats.
void PathVertexGuides(GuideBuilder& g, const CQvxCurve& holder, int i) {
  g.SegmentWithEnds(holder, i < 2 ? 0 : i - 1);
  g.SegmentWithEnds(holder, i < 1 ? 0 : i);
}

// The guides pass through the foot on the curve, not through the grip, because the tangent angle
// holds at that point.
void PathSegmentGuides(GuideBuilder& g, const CQvxCurve& holder, const CPoint2D& grip) {
  double fx = 0, fy = 0, angle = 0;
  if (!holder.NearestPointAndTangent(grip.x, grip.y, fx, fy, angle)) return;
  const CPoint2D foot(fx, fy);
  g.TangentPair(foot, angle);
  g.OrthoAndFortyFive(foot);
}

CPoint2D ReferenceInsertion(const CQvxCurve& e) {
  return e.GetKind() == kKindXref ? GetXrefInsertionPoint(e) : GetBlockRefInsertionPoint(e);
}
double ReferenceAngle(const CQvxCurve& e) { return e.GetKind() == kKindXref ? GetXrefAngle(e) : GetBlockRefAngle(e); }

}  // namespace

void AddCharacteristicPointGuides(const CQvxCurve& e, int i, SmartTrackList* guides, bool ortho,
                                  const DraftingState& state) {
  if (!guides || i < 0) return;
  GuideBuilder g(*guides, ortho, state);
  CPointArray points;
  GetCharacteristicPoints(e, points, true);
  switch (e.GetKind()) {
    case kKindLine: {
      CPoint2D s, t;
      if (!e.GetEndPointRaw(0, s.x, s.y) || !e.GetEndPointRaw(1, t.x, t.y)) return;
      // For point 0 the pair goes through the second end, otherwise through the first, so that the
      // line can keep its direction or turn square to it about the opposite end.
      g.TangentPair(i == 0 ? t : s, Dir(s, t));
      g.Ortho(s);
      g.Ortho(t);
      g.FortyFive(s);
      g.FortyFive(t);
      break;
    }
    case kKindArc: {
      CPathSegment s;
      if (!e.GetSegment(s, 0, true)) return;
      g.Segment(s);
      g.OrthoAndFortyFive(CPoint2D(s.sx, s.sy));
      g.OrthoAndFortyFive(CPoint2D(s.ex, s.ey));
      break;
    }
    case kKindPolyline:
    case kKindCurveText:
      PathVertexGuides(g, e, i);
      break;
    case kKindRegion: {
      int local = 0;
      if (const CQvxCurve* holder = RegionHolder(e, i, false, local)) PathVertexGuides(g, *holder, local);
      break;
    }
    case kKindPoint:
      if (!points.IsEmpty()) {
        g.Ortho(points[0], true);
        g.FortyFive(points[0]);
      }
      break;
    case kKindText:
    case kKindAttribute:
      if (!points.IsEmpty()) g.OrthoAndFortyFive(points[0]);
      break;
    case kKindRichText:
    case kKindRaster:
    case kKindPrintArea: {
      // Four corners are needed. The two sides meeting at the corner are offered, with the indexes
      // wrapping round: corner 0 takes the side to corner 1 and the one from corner 3.
      if (points.GetSize() < 4 || i > 3) return;
      const CPoint2D& corner = points[i];
      g.List().AddSegment(corner, points[(i + 1) % 4], TrackKind::kTangent);
      g.List().AddSegment(points[(i + 3) % 4], corner, TrackKind::kTangent);
      g.OrthoAndFortyFive(corner);
      break;
    }
    case kKindBlockRef:
    case kKindXref: {
      const CPoint2D at = ReferenceInsertion(e);
      g.TangentPair(at, ReferenceAngle(e));
      g.OrthoAndFortyFive(at);
      break;
    }
    default:
      break;
  }
}

void AddGripPointGuides(const CQvxCurve& e, int i, SmartTrackList* guides, bool ortho, const DraftingState& state) {
  const CPointArray* grips = CachedGripPoints(e);
  if (!guides || i < 0 || !grips || i >= grips->GetSize()) return;
  GuideBuilder g(*guides, ortho, state);
  const CPoint2D& grip = (*grips)[i];
  CPointArray points;
  GetCharacteristicPoints(e, points, true);
  switch (e.GetKind()) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay: {
      CPoint2D s, t;
      if (!e.GetEndPointRaw(0, s.x, s.y) || !e.GetEndPointRaw(1, t.x, t.y)) return;
      g.TangentPair(grip, Dir(s, t));
      g.OrthoAndFortyFive(grip);
      break;
    }
    case kKindArc: {
      CPathSegment s;
      if (!e.GetSegment(s, 0, true) || !s.arc) return;
      const CPoint2D centre(s.cx, s.cy);
      // A radius meets the arc at a right angle, hence the perpendicular kind for the line from
      // the centre to the grip.
      g.List().AddSegment(centre, grip, TrackKind::kPerpendicular);
      g.Ortho(centre);
      break;
    }
    case kKindCircle:
      g.OrthoAndFortyFive(grip);
      break;
    case kKindPolyline:
    case kKindCurveText:
      PathSegmentGuides(g, e, grip);
      break;
    case kKindRegion: {
      int local = 0;
      if (const CQvxCurve* holder = RegionHolder(e, i, true, local)) PathSegmentGuides(g, *holder, grip);
      break;
    }
    case kKindPoint:
    case kKindText:
    case kKindAttribute:
      if (!points.IsEmpty()) g.OrthoAndFortyFive(points[0]);
      break;
    case kKindRichText:
    case kKindRaster:
    case kKindPrintArea: {
      // The fifth grip is the position the guides start from, so a shorter cache gives none.
      if (grips->GetSize() < 5) return;
      const CPoint2D& position = (*grips)[4];
      if (i <= 4) g.List().AddSegment(position, grip, TrackKind::kPerpendicular);
      g.OrthoAndFortyFive(position);
      break;
    }
    case kKindBlockRef:
    case kKindXref: {
      const CPoint2D at = ReferenceInsertion(e);
      g.TangentPair(at, ReferenceAngle(e));
      g.OrthoAndFortyFive(at);
      break;
    }
    default:
      break;
  }
}

}  // namespace display
