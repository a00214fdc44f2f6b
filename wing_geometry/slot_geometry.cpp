// What each slot type builds at one station and bay side: hinge marks, the
// region taken out of the rib, the hot-wire outline, and the common finish.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <cmath>
#include <numbers>

#include "drawing/entity_offset.h"
#include "drawing/entity_transforms.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/region_booleans.h"
#include "geometry/kernel/geo_list.h"
#include "wing/panel_section.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/shape_helpers.h"
#include "wing_geometry/slot.h"

namespace {

constexpr int kMarkColour = 1;
constexpr int kHingeMarkRole = 2;
constexpr int kPieceFillColour = 255;
constexpr double kHingePointSize = 5.0;
// How far the trailing-edge exit line of a flap cut reaches past the section.
constexpr double kExitLineReachMM = 100.0;
// The length of the lines whose crossings make the flap corners.
constexpr double kOffsetLineMM = 100.0;

// A polar step of l from p in direction a, in radians. A negative l goes the opposite way, as
// BuildVSlot uses for the front clearance.
CPoint2D Add(const CPoint2D& p, double l, double a) { return CPoint2D(p.x + l * std::cos(a), p.y + l * std::sin(a)); }
double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Width plus height is at least the diagonal of the bounding box, so a line this long from a point
// inside it gets out in any direction. A 200 by 30 box gives 230, against a diagonal of about 202.
double Reach(const CQvxCurve& entity) {
  const CRectD box = entity.GetExtents();
  return box.Width() + box.Height();
}

using element_shapes::MakePolyline;

// The kerf is offset to the outline's left, so cut outlines turn anticlockwise.
void TurnAnticlockwise(CQvxCurve& entity) {
  if (CQvxCurve::IsClockwise(entity.GetCurve())) entity.ReverseEntity();
}

// The segment reaches as far behind p as ahead of it, so a and a + pi ask the same question.
// Exactly one crossing is accepted; with none or several the result is false and out keeps its old
// value.
bool LineHitSingle(CPoint2D& out, const CQvxCurve& target, const CPoint2D& p, double a) {
  const double l = Reach(target);
  CQvxCurve line(-1);
  if (!line.MakeSegment(Add(p, l, a), Add(p, l, a + std::numbers::pi), drawing::kKindLine)) return false;
  CPointArray hits;
  target.Intersect(line, hits, false);
  if (hits.GetSize() != 1) return false;
  out = hits[0];
  return true;
}

bool LineHitTowards(CPoint2D& out, const CQvxCurve& target, const CPoint2D& p, const CPoint2D& q) {
  return LineHitSingle(out, target, p, std::atan2(q.y - p.y, q.x - p.x));
}

bool FootOnSurface(const CQvxCurve& surface, const CPoint2D& p, CPoint2D& out) {
  CPoint2D nearest;
  int index = 0;
  if (!surface.NearestVertex(p, nearest, index)) return false;
  double fx = 0, fy = 0;
  if (!surface.PerpendicularPoints(p.x, p.y, nearest.x, nearest.y, fx, fy)) return false;
  out = CPoint2D(fx, fy);
  return true;
}

// A single crossing is taken as it is, and of several the last after the sort by x. With none, an
// end of the arc stands in: the higher one for the upper surface, the lower one otherwise. Arc
// ends at y 4 and -3 give 4 for upper and -3 for lower.
bool ArcSurfaceCrossing(CPoint2D& out, const CQvxCurve& curve, const CQvxCurve& arc, bool ascending, bool upper) {
  CPointArray hits;
  curve.Intersect(arc, hits, false);
  if (hits.GetSize() == 1) {
    out = hits[0];
    return true;
  }
  if (hits.GetSize() > 1) {
    hits.SortByX(ascending);
    out = hits[hits.GetSize() - 1];
    return true;
  }
  CPoint2D start, end;
  if (!arc.GetEndPoint(0, start) || !arc.GetEndPoint(1, end)) return false;
  if (upper)
    out = start.y > end.y ? start : end;
  else
    out = end.y < start.y ? end : start;
  return true;
}

// Goes anticlockwise around c from a's direction to b's, on b's radius; a's own distance does not
// count. An arc from 170 to -170 degrees has a1 raised to 190 and so spans 20 degrees.
void ArcPoints(CPointArray& list, const CPoint2D& a, const CPoint2D& b, const CPoint2D& c) {
  const double a0 = std::atan2(a.y - c.y, a.x - c.x);
  double a1 = std::atan2(b.y - c.y, b.x - c.x);
  while (a1 < a0) a1 += 2 * std::numbers::pi;
  const int n = CurrentWingSettings().NumPuntiCutElemento / 2;
  const double radius = Distance(b, c);
  // k stops at n - 1, so the point in b's direction is left out. A setting of 40 gives n = 20, and
  // a quarter turn is stepped by 4.5 degrees up to 85.5.
  for (int k = 0; k < n; ++k) list.Add(Add(c, radius, a0 + k * (a1 - a0) / n));
}

bool OffsetLine(CQvxCurve& entity, const CPoint2D& p, double c, double a) {
  const CPoint2D s = Add(p, c, a + std::numbers::pi / 2);
  return entity.MakeSegment(s, Add(s, kOffsetLineMM, a), drawing::kKindLine);
}

// A positive distance lies to the left of its direction. With p at the origin, c1 = 2 at angle 0
// is the line y = 2 and c2 = -3 at 90 degrees is the line x = 3, so the corner is (3, 2). Lines
// that do not meet in one point give false.
bool CrossOffsetLines(CPoint2D& out, const CPoint2D& p, double c1, double a1, double c2, double a2) {
  CQvxCurve first(-1), second(-1);
  if (!OffsetLine(first, p, c1, a1) || !OffsetLine(second, p, c2, a2)) return false;
  CPointArray hits;
  first.Intersect(second, hits, true);
  if (hits.GetSize() != 1) return false;
  out = hits[0];
  return true;
}

}  // namespace

// One remembered result: a surface inset (by its surface, distance and face)
// or the part of an outline inside a slot (by the outline and the slot's
// vertices).
struct SlotStationMemo::Entry {
  // Compared by address and not by shape, so a surface or outline must stay unchanged and in place
  // while a memo that has seen it is in use.
  const CQvxCurve* source = nullptr;
  double distance = 0.0;
  bool upper = false;
  std::vector<GeoVertex> slot;
  bool inside = false;  // the part inside a slot, else an inset
  // A failed search is remembered too, so a slot that misses the outline is not intersected again
  // for the other side.
  bool found = false;
  CQvxCurve result;
};

struct SlotStationMemoAccess {
  static std::vector<std::unique_ptr<SlotStationMemo::Entry>>& Entries(SlotStationMemo& m) { return m.entries_; }
};

namespace {

thread_local SlotStationMemo* activeSlotStationMemo = nullptr;

// The vertices of a plain polyline (one array, its whole range); false for
// any other curve, which is never taken as the same as another.
bool PlainSlotVertices(const CQvxCurve& e, std::vector<GeoVertex>& out) {
  out.clear();
  const GeoCurve* c = e.GetCurve();
  const GeoPolyline* p = CurvePolyline(c);
  // Further vertex arrays or a trimmed range would make the first array an incomplete key, and two
  // different slots could then compare equal.
  if (e.GetKind() != drawing::kKindPolyline || !p || (p->more && ListFirstData(p->more)) ||
      drawing::IsTrimmedPolyline(c))
    return false;
  out.assign(p->first.verts, p->first.verts + p->first.count);
  return true;
}

bool SameSlotVertices(const std::vector<GeoVertex>& a, const std::vector<GeoVertex>& b) {
  if (a.size() != b.size()) return false;
  // Compares bits, without a tolerance. A near miss costs one more computation, whereas a false
  // match would hand back the piece of another slot.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(GeoVertex)) != 0) return false;
  return true;
}

}  // namespace

// Memos nest: the newest is in force and its destructor brings back the one before. They must end
// in reverse order, on the thread that made them.
SlotStationMemo::SlotStationMemo() : previous_(activeSlotStationMemo) { activeSlotStationMemo = this; }
SlotStationMemo::~SlotStationMemo() { activeSlotStationMemo = previous_; }

namespace {

// The sign of d is turned for the upper surface. When d is within the tolerance, or the offset
// fails or breaks into several pieces, the surface itself is copied, so callers still have a curve
// to cut against.
void InsetSurfaceUncached(CQvxCurve& target, const CQvxCurve& surface, double d, bool upper) {
  target.Reset(false, false);
  bool made = false;
  if (std::fabs(d) > drawing::CurrentLinearTolerance()) {
    CQvxCurves pieces(CQvxCurves::ChildTag{});
    if (drawing::OffsetPolylineCurve(pieces, upper ? -d : d, surface.GetCurve()) && pieces.GetCount() == 1) {
      target.CopyFrom(*pieces.GetAt(0));
      made = true;
    }
  }
  if (!made) target.CopyFrom(surface);
  // The curve is turned to run towards larger x before the surface's own second end is appended;
  // otherwise the new vertex could join the wrong end.
  if (d > 0) {
    CPoint2D start, end, own;
    if (target.GetEndPoint(0, start) && target.GetEndPoint(1, end) && start.x > end.x) target.ReverseEntity();
    if (surface.GetEndPoint(1, own)) target.AddVertex(own);
  }
}

// The caller gets a copy of the remembered inset, whether it was found or has just been made, so
// target may be altered without disturbing the memo.
void InsetSurface(CQvxCurve& target, const CQvxCurve& surface, double d, bool upper) {
  if (!activeSlotStationMemo) return InsetSurfaceUncached(target, surface, d, upper);
  auto& entries = SlotStationMemoAccess::Entries(*activeSlotStationMemo);
  for (const auto& e : entries)
    if (!e->inside && e->source == &surface && e->distance == d && e->upper == upper) {
      target.Reset(false, false);
      target.CopyFrom(e->result);
      return;
    }
  auto entry = std::make_unique<SlotStationMemo::Entry>();
  entry->source = &surface;
  entry->distance = d;
  entry->upper = upper;
  InsetSurfaceUncached(entry->result, surface, d, upper);
  target.Reset(false, false);
  target.CopyFrom(entry->result);
  entries.push_back(std::move(entry));
}

// Raises the pair only when both are too small. With a least of 1, the pair 0.2 and 0.6 becomes 1
// and 1, but 0 and 3 stays, since one side already leaves a gap.
void Floor(double& a, double& b, double least) {
  if (a < least && b < least) a = b = least;
}

CQvxCurve& NewTagged(CQvxCurves& list, const CPannello& panel, const CCentina& station, int side) {
  CQvxCurve& e = *list.AddNew(nullptr);
  TagEntityWithStation(e, panel, station, side);
  return e;
}

double OutlineReach(const CPanelSection& section) { return Reach(section.Outline); }

}  // namespace

CQvxCurve& CAileronSlot::AddHingeMark(CPanelSection& section, int side) {
  CQvxCurve& e = *section.SlotExtras[1][side].AddNew(nullptr);
  e.SetColor(kMarkColour);
  SetEntityRole(e, kHingeMarkRole);
  LinkEntityToElement(e, Id);
  return e;
}

// SheetingThicknessMM holds the two upper values first, then the two lower, each by side. With
// DistanzaMM 4 and 1.5 of sheeting at index 3, side 1 has its lower surface offset by 2.5.
void CAileronSlot::InsetSurfaces(CQvxCurve& upper, CQvxCurve& lower, const CCentina& station, int side) const {
  const CPanelSection& s = station.Section;
  const int k = side == 0 ? 0 : 1;
  InsetSurface(upper, s.UpperCurve, Modo.DistanzaMM - s.SheetingThicknessMM[k], true);
  InsetSurface(lower, s.LowerCurve, Modo.DistanzaMM - s.SheetingThicknessMM[2 + k], false);
}

// Builds a straight band from f in front of the hinge to r behind it. Mark, rib region and foam
// outline are independent: a line that misses a surface drops its own shape, and the rest still
// goes to FinishAtStation.
int CAileronSlot::BuildStockSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r,
                                 int side) {
  CPanelSection& s = station.Section;
  // The raised copies shape the rib region, while the foam outline below uses f and r as given.
  double fr = f, rr = r;
  Floor(fr, rr, kMinClearanceMM);
  CPoint2D u, l;
  if (LineHit(s.UpperCurve, h, StockDir + std::numbers::pi / 2, u) && LineHit(s.LowerCurve, h, StockDir - std::numbers::pi / 2, l))
    AddHingeMark(s, side).MakeSegment(u, l, drawing::kKindLine);

  const double w = OutlineReach(s);
  const double xf = h.x - fr, xr = h.x + rr;
  CQvxCurve& region = NewTagged(CutList, panel, station, side);
  // Drawn upright around h and then turned about it. The reach w above and below carries both ends
  // past the outline.
  MakePolyline(region, {CPoint2D(xr, h.y + w), CPoint2D(xf, h.y + w), CPoint2D(xf, h.y - w), CPoint2D(xr, h.y - w),
                        CPoint2D(xr, h.y + w)});
  drawing::RotateEntity(region, h, StockDir);

  CQvxCurve v(-1), wl(-1);
  InsetSurfaces(v, wl, station, side);
  CPoint2D a, b, c, d;
  const double up = StockDir + std::numbers::pi / 2;
  if (LineHitSingle(a, v, CPoint2D(h.x - f, h.y), up) && LineHitSingle(b, v, CPoint2D(h.x + r, h.y), up) &&
      LineHitSingle(c, wl, CPoint2D(h.x + r, h.y), up) && LineHitSingle(d, wl, CPoint2D(h.x - f, h.y), up)) {
    CQvxCurve& cut = NewTagged(FoamCutOutlines, panel, station, side);
    MakePolyline(cut, {a, d, c, b, a});
    TurnAnticlockwise(cut);
  }
  return FinishAtStation(panel, station, h, region, side);
}

// fp and rp sit at the clearances from h along RefAngle, and a face leaves each of them towards
// both surfaces. The slot type decides which side is opened; a closed side is bridged straight
// from fp to rp.
int CAileronSlot::BuildVSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, int side) {
  CPanelSection& s = station.Section;
  Floor(f, r, kMinClearanceMM);
  CPoint2D p1, p2, p3, p4;
  if (LineHit(s.UpperCurve, h, FrontUpperDir, p1) && LineHit(s.UpperCurve, h, RearUpperDir, p2))
    MakePolyline(AddHingeMark(s, side), {p1, h, p2});
  if (LineHit(s.LowerCurve, h, FrontLowerDir, p3) && LineHit(s.LowerCurve, h, RearLowerDir, p4))
    MakePolyline(AddHingeMark(s, side), {p3, h, p4});

  const double w = OutlineReach(s);
  const CPoint2D fp = Add(h, -f, RefAngle), rp = Add(h, r, RefAngle);
  const CPoint2D fu = Add(fp, w, FrontUpperDir), ru = Add(rp, w, RearUpperDir);
  const CPoint2D fl = Add(fp, w, FrontLowerDir), rl = Add(rp, w, RearLowerDir);
  const SlotType type = GetType();
  const bool upperOpen = type == SlotType::Angled || type == SlotType::VLowerHinged || ForceCutOut;
  const bool lowerOpen = type == SlotType::Angled || type == SlotType::VUpperHinged || ForceCutOut;
  // With just the lower side open the ring is fp, rp, rl, fl, fp, a wedge that does not open the
  // upper surface.
  CPointArray outline;
  outline.Add(fp);
  if (upperOpen) outline.Add(fu), outline.Add(ru);
  outline.Add(rp);
  if (lowerOpen) outline.Add(rl), outline.Add(fl);
  outline.Add(fp);
  CQvxCurve& region = NewTagged(CutList, panel, station, side);
  MakePolyline(region, outline);

  CQvxCurve v(-1), wl(-1);
  InsetSurfaces(v, wl, station, side);
  CPoint2D ca, cb, cc, cd;
  // The far points serve here as directions. All four hits are needed even if one side is closed,
  // so a miss there also drops the foam outline.
  if (LineHitTowards(ca, v, fp, fu) && LineHitTowards(cb, v, rp, ru) && LineHitTowards(cc, wl, rp, rl) &&
      LineHitTowards(cd, wl, fp, fl)) {
    CPointArray cut;
    cut.Add(fp);
    if (lowerOpen) cut.Add(cd), cut.Add(cc);
    cut.Add(rp);
    if (upperOpen) cut.Add(cb), cut.Add(ca);
    cut.Add(fp);
    CQvxCurve& e = NewTagged(FoamCutOutlines, panel, station, side);
    MakePolyline(e, cut);
    TurnAnticlockwise(e);
  }
  return FinishAtStation(panel, station, h, region, side);
}

int CAileronSlot::BuildFrontRoundedSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r,
                                        double d, int side) {
  return BuildRoundedSlot(panel, station, h, f, r, d, side, true);
}

int CAileronSlot::BuildRearRoundedSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r,
                                       double d, int side) {
  return BuildRoundedSlot(panel, station, h, f, r, d, side, false);
}

// Two concentric arcs, one on each side of the nominal radius, are joined into a ring. front
// chooses the way round the hinge and which clearance widens the outer arc. Without a
// perpendicular foot on both surfaces it returns 0 before adding anything.
int CAileronSlot::BuildRoundedSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r,
                                   double d, int side, bool front) {
  CPanelSection& s = station.Section;
  const double t = drawing::CurrentLinearTolerance();
  Floor(f, r, kMinClearanceMM);
  CPoint2D u, l;
  if (!FootOnSurface(s.UpperCurve, h, u) || !FootOnSurface(s.LowerCurve, h, l)) return 0;
  CPoint2D m(h.x, 0.0);
  if (!PointAtX(s.MeanLine, h.x, m)) m.y = 0.0;
  double radius = d / 2;
  const double du = Distance(u, h), dl = Distance(l, h);
  double alphaU = std::atan2(u.y - h.y, u.x - h.x), alphaL = std::atan2(l.y - h.y, l.x - h.x);
  // Below the mean line the farther, upper surface sets the automatic radius. If h lies even below
  // its lower foot, the direction to that foot would point up, so straight down is used. The next
  // branch mirrors this; on the mean line distances 12 and 8 average to 10.
  if (h.y < m.y - t) {
    if (AUTO_DIAMETER) radius = du;
    if (h.y < l.y) alphaL = -std::numbers::pi / 2;
  } else if (h.y > m.y + t) {
    if (AUTO_DIAMETER) radius = dl;
    if (h.y > u.y) alphaU = std::numbers::pi / 2;
  } else if (AUTO_DIAMETER) {
    radius = (du + dl) / 2;
  }
  // The automatic diameter is written back at the slot's two end stations and left alone in
  // between.
  if (AUTO_DIAMETER) {
    if (panel.Id == IdPannelloFrom && station.Id == IdCentinaFrom) DiameterMM[0] = 2 * radius;
    if (panel.Id == IdPannelloTo && station.Id == IdCentinaTo) DiameterMM[1] = 2 * radius;
  }
  CPoint2D c = h;
  // The centre moves towards the farther surface by half the difference: du 12 and dl 8 raise it
  // by 2, leaving about 10 each way.
  if (TipoRefYHinge == static_cast<int32_t>(HingeHeightRef::MeanLine) && yHingeOffsetMM[0] < t &&
      yHingeOffsetMM[1] < t)
    c = CPoint2D(h.x, h.y + (du - dl) / 2);

  // Front: both arcs run from the surfaces round the front of the hinge; rear: round the back.
  const double sign = front ? 1.0 : -1.0;
  // The sweep between the surfaces on the chosen side. With alphaU at 80 degrees and alphaL at
  // -95, front gives -175, brought to 185, and rear gives 175; together they make a full turn.
  double delta = front ? alphaL - alphaU : alphaU - alphaL;
  drawing::NormalizeIntoRange(delta, 0.0, 2 * std::numbers::pi);
  CQvxCurve& outer = NewTagged(OuterArcs, panel, station, side);
  CQvxCurve& inner = NewTagged(InnerArcs, panel, station, side);
  // The arcs run in opposite directions: outer ends at alphaU, where inner starts. That lets inner
  // be appended to outer below and the ring be closed with one segment.
  outer.MakeArcEntity(c, radius + (front ? f : r), alphaL, -sign * delta, 0);
  inner.MakeArcEntity(c, radius - (front ? r : f), alphaU, sign * delta, 0);

  CQvxCurve probe(-1);
  // An arc at the nominal radius finds where the hinge mark meets the surfaces. It changes alphaU,
  // so it must come after outer and inner are made. Without a single crossing the earlier angle is
  // kept.
  probe.MakeArcEntity(c, radius, alphaU, sign * delta, 0);
  CPointArray hits;
  s.UpperCurve.Intersect(probe, hits, false);
  if (hits.GetSize() == 1) alphaU = std::atan2(hits[0].y - c.y, hits[0].x - c.x);
  hits.RemoveAll();
  s.LowerCurve.Intersect(probe, hits, false);
  const double alpha2 = hits.GetSize() == 1 ? std::atan2(hits[0].y - c.y, hits[0].x - c.x) : alphaL;
  double delta2 = front ? alpha2 - alphaU : alphaU - alpha2;
  drawing::NormalizeIntoRange(delta2, 0.0, 2 * std::numbers::pi);
  AddHingeMark(s, side).MakeArcEntity(c, radius, alphaU, sign * delta2, 0);

  CQvxCurve& region = NewTagged(CutList, panel, station, side);
  region.CopyFrom(outer);
  region.ConvertToPolyline();
  if (region.GetCurve() && inner.GetCurve()) {
    CQvxCurve innerLine(-1);
    innerLine.CopyFrom(inner);
    innerLine.ConvertToPolyline();
    drawing::AppendCurve(innerLine.GetCurve(), region.GetCurve());
    region.UpdateBounds();
  }
  element_shapes::CloseWithSegment(region);
  TagEntityWithStation(region, panel, station, side);

  CQvxCurve v(-1), wl(-1);
  InsetSurfaces(v, wl, station, side);
  CPoint2D pa, pb, pc, pd;
  if (ArcSurfaceCrossing(pa, v, outer, true, true) && ArcSurfaceCrossing(pb, wl, outer, true, false) &&
      ArcSurfaceCrossing(pc, v, inner, true, true) && ArcSurfaceCrossing(pd, wl, inner, true, false)) {
    CPointArray pts1, pts2;
    if (front) {
      ArcPoints(pts1, pa, pb, c);
      ArcPoints(pts2, pc, pd, c);
    } else {
      ArcPoints(pts1, pb, pa, c);
      ArcPoints(pts2, pd, pc, c);
    }
    if (!pts1.IsEmpty()) {
      // Out along the outer arc and back along the inner one: this already turns anticlockwise, so
      // no reversal follows.
      for (int k = pts2.GetSize() - 1; k >= 0; --k) pts1.Add(pts2[k]);
      MakePolyline(NewTagged(FoamCutOutlines, panel, station, side), pts1);
    }
  }
  return FinishAtStation(panel, station, h, region, side);
}

int CAileronSlot::BuildLowerFlapSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r,
                                     double u, double v, int side) {
  return BuildFlapSlot(panel, station, h, f, r, u, v, side, false);
}

int CAileronSlot::BuildUpperFlapSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r,
                                     double u, double v, int side) {
  return BuildFlapSlot(panel, station, h, f, r, u, v, side, true);
}

// Cuts an L: a channel from the hinge out through one surface, and a slice along the line to the
// trailing edge. upperSide picks the surface and its pair of face directions.
int CAileronSlot::BuildFlapSlot(CPannello& panel, CCentina& station, const CPoint2D& h, double f, double r, double u,
                                double v, int side, bool upperSide) {
  CPanelSection& s = station.Section;
  Floor(f, r, kMinClearanceMM);
  Floor(u, v, kMinClearanceMM);
  const CQvxCurve& surface = upperSide ? s.UpperCurve : s.LowerCurve;
  const double frontDir = upperSide ? FrontUpperDir : FrontLowerDir;
  const double rearDir = upperSide ? RearUpperDir : RearLowerDir;
  CPoint2D p1, p2;
  if (LineHit(surface, h, frontDir, p1) && LineHit(surface, h, rearDir, p2))
    MakePolyline(AddHingeMark(s, side), {p1, h, p2});
  const double c = s.ChordMM;
  AddHingeMark(s, side).MakeSegment(h, CPoint2D(c, 0.0), drawing::kKindLine);

  const double delta = std::atan2(-h.y, c - h.x);
  // The corners sit on the slice faces (u above and v below the line to the
  // trailing edge) and on the front and rear faces, offset along the cut side's directions.
  CPoint2D k = h, j = h;
  // Positive offsets lie to the left. The upper faces point up, so +f is forwards; the lower ones
  // point down, so forwards is -f and r changes sign as well. If two faces do not meet, h itself
  // becomes the corner.
  if (upperSide) {
    if (!CrossOffsetLines(k, h, -v, delta, f, frontDir)) k = h;
    if (!CrossOffsetLines(j, h, u, delta, -r, rearDir)) j = h;
  } else {
    if (!CrossOffsetLines(k, h, u, delta, -f, frontDir)) k = h;
    if (!CrossOffsetLines(j, h, -v, delta, r, rearDir)) j = h;
  }
  const double w = OutlineReach(s);
  CQvxCurve& region = NewTagged(CutList, panel, station, side);
  MakePolyline(region,
               {k, Add(k, w, frontDir), Add(j, w, rearDir), j, Add(j, w, delta), Add(k, w, delta), k});

  CQvxCurve vi(-1), wi(-1);
  InsetSurfaces(vi, wi, station, side);
  const CQvxCurve& inset = upperSide ? vi : wi;
  const CRectD box = s.Outline.GetExtents();
  // The wire leaves on a vertical line DistanzaMM behind the section, long enough to catch the
  // sloping slice faces.
  const double xt = box.right + Modo.DistanzaMM;
  CQvxCurve exit(-1);
  exit.MakeSegment(CPoint2D(xt, box.top + kExitLineReachMM), CPoint2D(xt, box.bottom - kExitLineReachMM),
                   drawing::kKindLine);
  CPoint2D pk, pj, k2, j2;
  if (LineHit(inset, k, frontDir, pk) && LineHit(inset, j, rearDir, pj) && LineHitSingle(k2, exit, k, delta) &&
      LineHitSingle(j2, exit, j, delta)) {
    CQvxCurve& cut = NewTagged(FoamCutOutlines, panel, station, side);
    MakePolyline(cut, {k, pk, pj, j, j2, k2, k});
    TurnAnticlockwise(cut);
  }
  return FinishAtStation(panel, station, h, region, side);
}

namespace {

// The largest region of the outline inside the slot, copied into result.
bool LargestInsideSlot(const CQvxCurve& sectionOutline, CQvxCurve& slot, CQvxCurve& result) {
  CQvxCurves sources(CQvxCurves::ChildTag{}), inside(CQvxCurves::ChildTag{});
  sources.AddCopy(sectionOutline, nullptr, -999);
  drawing::IntersectWithEntity(inside, sources, slot);
  const CQvxCurve* largest = nullptr;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CQvxCurve* e = inside.GetAt(i);
    if (e->GetKind() == drawing::kKindRegion && (!largest || e->GetArea() > largest->GetArea())) largest = e;
  }
  if (!largest) return false;
  result.CopyFrom(*largest);
  return true;
}

}  // namespace

// The slot becomes a region in SlotCuts and the part it takes from the rib goes to SlotPieces,
// with a frame and the hinge point beside it. Returns 0 if the region cannot be made, or if it
// takes nothing from the outline; in that second case the cut stays in SlotCuts without a piece.
int CAileronSlot::FinishAtStation(CPannello& panel, CCentina& station, const CPoint2D& h, const CQvxCurve& outline,
                                  int side) {
  CPanelSection& s = station.Section;
  CQvxCurves& cuts = s.SlotCuts[side];
  CQvxCurve& region = *cuts.AddNew(nullptr);
  if (!region.MakeRegion(outline, false, false, 0)) {
    cuts.RemoveLast();
    return 0;
  }
  LinkEntityToElement(region, Id);

  // The largest part of the outline inside the slot, looked up by the slot's
  // vertices when both sides of the station cut the same slot.
  SlotStationMemo::Entry* known = nullptr;
  std::vector<GeoVertex> slotVertices;
  if (activeSlotStationMemo && PlainSlotVertices(outline, slotVertices)) {
    auto& entries = SlotStationMemoAccess::Entries(*activeSlotStationMemo);
    // Each entry is held by unique_ptr, so the pointer in known stays valid when a later push_back
    // moves the vector's storage.
    for (const auto& e : entries)
      if (e->inside && e->source == &s.Outline && SameSlotVertices(e->slot, slotVertices)) known = e.get();
    if (!known) {
      auto entry = std::make_unique<SlotStationMemo::Entry>();
      entry->source = &s.Outline;
      entry->inside = true;
      entry->slot = slotVertices;
      entry->found = LargestInsideSlot(s.Outline, region, entry->result);
      // Taken before the move, which leaves entry empty.
      known = entry.get();
      entries.push_back(std::move(entry));
    }
  }
  CQvxCurve own;
  const bool found = known ? known->found : LargestInsideSlot(s.Outline, region, own);
  if (!found) return 0;
  CQvxCurves& pieces = s.SlotPieces[side];
  CQvxCurve& piece = *pieces.AddNew(nullptr);
  piece.CopyFrom(known ? known->result : own);
  LinkEntityToElement(piece, Id);
  piece.SetRegionFillColor(kPieceFillColour);

  const CRectD box = piece.GetExtents();
  CQvxCurve& frame = NewTagged(BoundingBoxes, panel, station, side);
  frame.MakeRectangle(CPoint2D(box.left, box.bottom), box.Width(), box.Height(), 0.0, 0.0);
  TagEntityWithStation(frame, panel, station, side);

  CQvxCurve& point = *s.SlotExtras[0][side].AddNew(nullptr);
  point.MakePoint(h, 0, 0, kHingePointSize, "", 0.0);
  point.SetColor(kMarkColour);
  TagEntityWithStation(point, panel, station, side);
  return 1;
}
