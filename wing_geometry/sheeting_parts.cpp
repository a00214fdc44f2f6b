/*
 * Unrolls a sheeting's curved skin into the plane and turns it into flat drawings. Build develops
 * one side of a sheeting bay by bay into the stations' SheetingWork, draws one outline per bay
 * with station labels, then joins bays into closed cutting regions until a split is called for.
 * That work data is shared by both sides and all sheetings, and Develop clears it first, so the
 * outlines must be built before another part is developed. In a SheetingWork, prevEdge is the
 * station's edge in the bay before it and nextEdge its edge in the bay after it.
 */
#include "wing_geometry/sheeting_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <numbers>

#include "drawing/entity_trim.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/wing_settings.h"
#include "wing/wing_tip_placement.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/wing_parts.h"

namespace {

constexpr double kTiny = 1e-7;
constexpr double kSameSpanMM = 1.0;  // stations closer in span are one (a panel joint)
constexpr double kDuplicateVertex = 1e-7;
constexpr int kOutlineColours[2] = {5, 0};
constexpr int kPartFill = 4;
constexpr uint8_t kPartTransparency = 50;

double Dist(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The n points spaced evenly along the entity's displayed curve.
bool DividePoints(const CQvxCurve& entity, int n, CPointArray& out) {
  // With n = 5 and a length of 100 the points lie at 0, 25, 50, 75 and the end. The last one is
  // copied from the final vertex, so rounding in the length cannot push it off the curve.
  out.RemoveAll();
  if (n < 2) return false;
  CQvxCurve flat(-1);
  if (!flat.SetPolylineCurve(entity.Tessellate())) return false;
  const double length = flat.GetLength();
  if (!(length > 0)) return false;
  CPointArray vertices;
  flat.GetVertexPoints(vertices);
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0, a = 0;
    if (i == n - 1 && vertices.GetSize() > 0) {
      out.Add(vertices[vertices.GetSize() - 1]);
    } else if (flat.PointAtLength(length * i / (n - 1), x, y, a, flat.GetCurve())) {
      out.AddPoint(x, y);
    } else {
      return false;
    }
  }
  return true;
}

// The crossing of two circles picked by the direction (see PlaceByTwoDistances).
bool PlaceByTwoDistances(const CPoint2D& c1, double r1, const CPoint2D& c2, double r2, const CPoint2D& direction,
                         CPoint2D& out) {
  // Example: centres (0,0) and (5,0) with radii 3 and 4 give a = 1.8 and h = 2.4, so the crossings
  // are (1.8, 2.4) and (1.8, -2.4). A direction of (1,0) picks the first. Coincident centres, or
  // circles that do not meet, return false and leave out untouched.
  const double dx = c2.x - c1.x, dy = c2.y - c1.y;
  const double d = std::hypot(dx, dy);
  if (d < 1e-12) return false;
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  double h2 = r1 * r1 - a * a;
  // Tangent circles meet once; rounding may leave a hair of negative.
  if (h2 < 0) {
    if (h2 < -1e-9 * std::max(r1 * r1, r2 * r2)) return false;
    h2 = 0;
  }
  const double h = std::sqrt(h2);
  const CPoint2D m(c1.x + a * dx / d, c1.y + a * dy / d);
  const CPoint2D p(m.x - h * dy / d, m.y + h * dx / d), q(m.x + h * dy / d, m.y - h * dx / d);
  double theta = std::atan2(direction.y, direction.x);
  drawing::NormalizeIntoRange(theta, -std::numbers::pi, std::numbers::pi);
  // Within 45 degrees of +x the crossing with the larger y wins. From 45 degrees up it is the one
  // with the smaller x, and for the remaining angles the one with the larger x.
  if (theta > -std::numbers::pi / 4 && theta < std::numbers::pi / 4)
    out = p.y >= q.y ? p : q;
  else if (theta >= std::numbers::pi / 4)
    out = p.x <= q.x ? p : q;
  else
    out = p.x >= q.x ? p : q;
  return true;
}

// A developed pair never lies farther apart than the skin does in 3D.
void MatchTrueLength(const CPoint3D& f, const CPoint3D& d, CPoint2D& l, CPoint2D& r) {
  // Only shrinks, and does so evenly about the midpoint: a pair developed 100 apart that is 99
  // apart in 3D has each point moved 0.5 inwards. A pair that is already close enough is left
  // alone.
  const double real = f.DistanceTo(d), developed = Dist(l, r);
  if (!(real < developed) || developed < 1e-12) return;
  const CPoint2D mid((l.x + r.x) / 2, (l.y + r.y) / 2);
  const double k = real / developed;
  l = CPoint2D(mid.x + (l.x - mid.x) * k, mid.y + (l.y - mid.y) * k);
  r = CPoint2D(mid.x + (r.x - mid.x) * k, mid.y + (r.y - mid.y) * k);
}

// Starts the polyline if the curve is not one yet, otherwise goes on from its last vertex. This
// lets the callers chain edges into one outline. Fewer than two points add nothing and return
// false.
bool AppendPoints(CQvxCurve& entity, const CPointArray& points, bool reversed) {
  const int n = points.GetSize();
  if (n < 2) return false;
  for (int k = 0; k < n; ++k) {
    const CPoint2D& p = points[reversed ? n - 1 - k : k];
    if (entity.GetKind() == drawing::kKindPolyline)
      entity.AddVertex(p);
    else
      entity.StartPolylineReserve(p, 2 * n + 10);
  }
  return true;
}

// Runs a spline through the points and adds its flattened segments. Two points, or a spline that
// yields no segments, fall back to straight lines, so only a list with fewer than two points
// fails.
bool AppendSmoothed(CQvxCurve& entity, const CPointArray& points) {
  if (points.GetSize() < 3) return AppendPoints(entity, points, false);
  CQvxCurve spline(-1), flat(-1);
  std::vector<CPathSegment> segments;
  if (spline.MakeSplineFromPoints(points) && flat.SetPolylineCurve(spline.Tessellate())) flat.GetSegments(segments, true);
  if (segments.empty()) return AppendPoints(entity, points, false);
  if (entity.GetKind() != drawing::kKindPolyline)
    entity.StartPolylineReserve(CPoint2D(segments.front().sx, segments.front().sy), 2 * points.GetSize() + 10);
  else
    entity.AddVertex(CPoint2D(segments.front().sx, segments.front().sy));
  for (const CPathSegment& s : segments) entity.AddSegmentRecord(s);
  return true;
}

// The open outline's end vertex; vertex n ends segment n - 1.
void RemoveLastVertex(CQvxCurve& entity) {
  // The check for two segments means that a polyline of a single segment is never cut down to a
  // lone point.
  const int segments = entity.GetSegmentCount();
  if (segments >= 2) drawing::DeleteVertex(entity, segments);
}

}  // namespace

// ---- development --------------------------------------------------------------

int CCopertura::Develop(CWingParts& project, int side, int n) {
  // Works in four passes: sample each station's curve in 3D, unroll each bay on its own, push
  // overlapping bays apart, then close the gaps at interpolated stations. Every station gets the
  // same n points, running the same way, so equal indexes on neighbouring stations face each other
  // across the bay.
  try {
    CPannelli& panels = project.Pannelli;
    for (auto& panel : panels.items)
      for (auto& st : panel->CentineCopy.items) st->SheetingWork.Clear();

    const CQvxCurves& outer = side == 0 ? UpperOuterCurves : LowerOuterCurves;
    for (int i = 0; i < outer.GetCount(); ++i) {
      const CQvxCurve& e = *outer.GetAt(i);
      const CEntityWork* tags = e.FindWork();
      CPannello* panel = tags ? panels.FindById(tags->panelKey) : nullptr;
      CCentina* station = panel ? panel->CentineCopy.FindById(tags->stationKey) : nullptr;
      // A single curve whose tags lead to no station fails the whole development.
      if (!station) return 0;
      CSheetingWork& w = station->SheetingWork;
      if (!w.points3D.IsEmpty()) continue;  // the first of the station's two bay sides
      const double s = station->GetSpanPosition(false);
      CQvxCurve copy(-1);
      copy.CopyFrom(e);
      station->Section.PlaceEntity(copy, true, true);
      copy.ReverseEntity();
      copy.UpdateBounds();
      CPointArray pts;
      if (!DividePoints(copy, n, pts)) return 0;
      for (int k = 0; k < pts.GetSize(); ++k) w.points3D.AddXYZ(s, pts[k].x, pts[k].y);
      BendStationObjects(*station, w.points3D);
    }

    std::vector<CCentina*> list;
    for (int p = 0; p <= panels.LastBodyPanelIndex(); ++p)
      for (auto& st : panels.items[p]->CentineCopy.items) {
        if (st->SheetingWork.points3D.IsEmpty()) continue;
        list.push_back(st.get());
        const size_t c = list.size();
        // At a panel joint two stations share a span and only one may stay, or a bay of almost no
        // width would be unrolled. The very first station is kept over its twin; further out the
        // later station replaces the earlier. The dropped one keeps its 3D points but gets no
        // edges, so DevelopedStations passes over it.
        if (c >= 2 && std::fabs(list[c - 1]->GetSpanPosition(false) - list[c - 2]->GetSpanPosition(false)) < kSameSpanMM)
          list.erase(list.begin() + static_cast<long>(c == 2 ? 1 : c - 2));
      }

    for (size_t i = 0; i + 1 < list.size(); ++i) {
      CSheetingWork& f = list[i]->SheetingWork;
      CSheetingWork& d = list[i + 1]->SheetingWork;
      const CPoint3DArray& F = f.points3D;
      const CPoint3DArray& D = d.points3D;
      // Each bay starts from its own station's real position, not from where the previous bay
      // ended. This is why a station can have two different edges, and why the bays may overlap
      // until the later shift.
      CPoint2D l(F[0].x, F[0].y);
      const CPoint2D toD(D[0].x - F[0].x, D[0].y - F[0].y);
      const double lenToD = std::hypot(toD.x, toD.y);
      const double dist0 = F[0].DistanceTo(D[0]);
      CPoint2D r = lenToD > 1e-12 ? CPoint2D(l.x + dist0 * toD.x / lenToD, l.y + dist0 * toD.y / lenToD)
                                  : CPoint2D(l.x + dist0, l.y);
      f.nextEdge.Add(l);
      d.prevEdge.Add(r);
      if (F.GetSize() != D.GetSize()) return 0;
      for (int k = 0; k + 1 < F.GetSize(); ++k) {
        // Each strip between k and k + 1 is unrolled as triangles. Both new points are placed from
        // the old pair l and r, one distance running along the point's own station and the other
        // along the diagonal, all measured in 3D. Errors in one pair therefore carry on into the
        // next, and l and r may only be replaced after both points are found.
        const CPoint2D rl(r.x - l.x, r.y - l.y), lr(l.x - r.x, l.y - r.y);
        CPoint2D l2, r2;
        const bool placed =
            PlaceByTwoDistances(l, F[k].DistanceTo(F[k + 1]), r, D[k].DistanceTo(F[k + 1]), D[k].x > F[k].x ? rl : lr,
                                l2) &&
            PlaceByTwoDistances(r, D[k].DistanceTo(D[k + 1]), l, F[k].DistanceTo(D[k + 1]), F[k].x <= D[k].x ? rl : lr,
                                r2);
        // Only this bay's half-built edges are emptied. Bays finished earlier keep theirs, so the
        // result must not be used after a 0.
        if (!placed) {
          f.nextEdge.RemoveAll();
          d.prevEdge.RemoveAll();
          return 0;
        }
        MatchTrueLength(F[k + 1], D[k + 1], l2, r2);
        f.nextEdge.Add(l2);
        d.prevEdge.Add(r2);
        l = l2;
        r = r2;
      }
    }

    // Where a station's prevEdge reaches past its nextEdge, everything from that nextEdge outwards
    // moves by the largest overlap. With prevEdge at x = 101.5 and nextEdge at 100 in the worst
    // place, the shift is 1.5. Going through the stations in order matters, since each shift also
    // moves both edges of all later stations and so leaves their own gaps unchanged.
    for (size_t m = 1; m + 1 < list.size(); ++m) {
      CSheetingWork& w = list[m]->SheetingWork;
      if (w.prevEdge.GetSize() != w.nextEdge.GetSize()) continue;
      double shift = 0.0;
      for (int j = 0; j < w.prevEdge.GetSize(); ++j) shift = std::max(shift, w.prevEdge[j].x - w.nextEdge[j].x);
      if (shift < kTiny) continue;
      for (int j = 0; j < w.nextEdge.GetSize(); ++j) w.nextEdge[j].x += shift;
      for (size_t later = m + 1; later < list.size(); ++later) {
        CSheetingWork& lw = list[later]->SheetingWork;
        for (CPointArray* edge : {&lw.prevEdge, &lw.nextEdge})
          for (int j = 0; j < edge->GetSize(); ++j) (*edge)[j].x += shift;
      }
    }

    // Each run between two stations that are not interpolated is merged once. The first station of
    // the list opens the first run whatever its kind.
    int start = 0;
    for (int pos = 1; pos < static_cast<int>(list.size()); ++pos) {
      if (list[pos]->Interpolated) continue;
      MergeAcrossInterpolated(list, start, pos);
      start = pos;
    }
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// Shares out the gaps at the interpolated stations between start and end, so that the skin can run
// across them in one piece. The middle station m stays as the centre and both outer edges move
// towards it. Example: start 0, end 4 and gaps of 1, 2 and 3 mm give m = 2; the first edge moves
// 2/2 + 1 = 2 mm outwards and the last 2/2 + 3 = 4 mm back, together the full 6 mm.
void CCopertura::MergeAcrossInterpolated(std::vector<CCentina*>& list, int start, int end) {
  CSheetingWork& first = list[start]->SheetingWork;
  CSheetingWork& last = list[end]->SheetingWork;
  first.mergedNextEdge = first.nextEdge;
  last.mergedPrevEdge = last.prevEdge;
  // With no station in between, or with point counts that differ, the merged edges stay plain
  // copies of the unmerged ones.
  if (end - start < 2) return;
  const int n = first.nextEdge.GetSize();
  if (last.prevEdge.GetSize() != n) return;
  for (int k = start + 1; k < end; ++k)
    if (list[k]->SheetingWork.prevEdge.GetSize() != n || list[k]->SheetingWork.nextEdge.GetSize() != n) return;
  const int m = (start + end) / 2;
  auto gap = [&](int k, int j) {
    const CSheetingWork& w = list[k]->SheetingWork;
    return CPoint2D(w.nextEdge[j].x - w.prevEdge[j].x, w.nextEdge[j].y - w.prevEdge[j].y);
  };
  auto sum = [&](int from, int to, int j) {  // g_from + ... + g_to
    CPoint2D s(0, 0);
    for (int k = from; k <= to; ++k) {
      const CPoint2D g = gap(k, j);
      s.x += g.x;
      s.y += g.y;
    }
    return s;
  };
  for (int j = 0; j < n; ++j) {
    const CPoint2D gm = gap(m, j);
    const CPoint2D left = sum(start + 1, m - 1, j), right = sum(m + 1, end - 1, j);
    first.mergedNextEdge[j].x += gm.x / 2 + left.x;
    first.mergedNextEdge[j].y += gm.y / 2 + left.y;
    last.mergedPrevEdge[j].x -= gm.x / 2 + right.x;
    last.mergedPrevEdge[j].y -= gm.y / 2 + right.y;
  }
  // The marks say where each interpolated station's last edge point ends up once the gaps are
  // closed. They use the same sums as the edges, so LeadingEdgeWalk can string them together with
  // the merged edges.
  const int j = n - 1;
  const CPoint2D gm = gap(m, j);
  for (int k = start + 1; k < end; ++k) {
    CSheetingWork& w = list[k]->SheetingWork;
    if (k < m) {
      const CPoint2D s = sum(k + 1, m - 1, j);
      w.interpolatedMark = CPoint2D(w.nextEdge[j].x + gm.x / 2 + s.x, w.nextEdge[j].y + gm.y / 2 + s.y);
    } else if (k == m) {
      w.interpolatedMark = CPoint2D((w.prevEdge[j].x + w.nextEdge[j].x) / 2, (w.prevEdge[j].y + w.nextEdge[j].y) / 2);
    } else {
      const CPoint2D s = sum(m + 1, k - 1, j);
      w.interpolatedMark = CPoint2D(w.prevEdge[j].x - (gm.x / 2 + s.x), w.prevEdge[j].y - (gm.y / 2 + s.y));
    }
  }
}

// ---- one part ------------------------------------------------------------------

bool CSheetingPart::SlotSetting() const { return sheeting->APPLICA_SBECCHI_SOLO_CENTINE[side] != 0; }
double CSheetingPart::SlotTolerance() const { return sheeting->ToleranceMM[side]; }

// which is 0 for the edge towards the previous station and 1 for the one towards the next.
// Interpolated stations have no merged edges of their own, so they give the plain ones even with
// the slot setting on. The reference points into the work data and holds only until the next
// Develop.
const CPointArray& CSheetingPart::GetEdge(const CCentina& station, int which) const {
  const CSheetingWork& w = station.SheetingWork;
  if (station.Interpolated || !SlotSetting()) return which == 0 ? w.prevEdge : w.nextEdge;
  return which == 0 ? w.mergedPrevEdge : w.mergedNextEdge;
}

// Example: "a3;b12" becomes "A-3, B-12". Running the result through again leaves it unchanged,
// because the dashes and blanks are dropped and put back.
std::string CSheetingPart::NormalizeForcedSplits(const std::string& text) {
  // Upper case, a dash after every letter, ", " between items. A letter
  // after a digit starts the next item, so a ';' or a blank between two
  // items separates them instead of running them together.
  std::string out;
  bool afterDigit = false;
  for (unsigned char c : text) {
    const char u = static_cast<char>(std::toupper(c));
    if (u >= '0' && u <= '9') {
      out += u;
      afterDigit = true;
    } else if (u >= 'A' && u <= 'Z') {
      if (afterDigit) out += ", ";
      out += u;
      out += '-';
      afterDigit = false;
    } else if (u == ',') {
      out += ", ";
      afterDigit = false;
    }
  }
  return out;
}

void CSheetingPart::SetForcedSplits(const std::string& text) {
  if (sheeting) sheeting->ArrayForcedSplit[side] = NormalizeForcedSplits(text);
}

std::string CSheetingPart::GetForcedSplits() const { return sheeting ? sheeting->ArrayForcedSplit[side] : std::string(); }

// Compares whole items, so "A-1" is not found in "A-12". An empty name is turned away first
// because it would match the empty item of an empty list.
bool CSheetingPart::IsForcedSplit(const std::string& forced, const std::string& name) {
  if (name.empty()) return false;
  size_t from = 0;
  while (from <= forced.size()) {
    const size_t comma = std::min(forced.find(',', from), forced.size());
    if (platform::text::EqualsNoCase(platform::text::Trim(std::string_view(forced).substr(from, comma - from)), name))
      return true;
    from = comma + 1;
  }
  return false;
}

// Decides whether the part ends at this station, judging the gap by the last points of its two
// edges. On false, step asks for the gap to be cut as a slot and drop says that the next edge does
// not lie further along x. With a tolerance of 1, a gap of -0.4 is bridged with drop set, while
// -1.5 splits. The two flags mean nothing when the result is true.
bool CSheetingPart::ShouldSplit(const CCentina& station, const CCentina& next, bool& step, bool& drop) const {
  step = false;
  drop = false;
  // This test and the empty-edge test below make sure that a part is closed before the covered
  // stations break off, so BuildCuttingOutlines never skips a station with an outline still open.
  if (GetEdge(next, 0).IsEmpty()) return true;
  if (IsForcedSplit(sheeting->ArrayForcedSplit[side], station.Nome)) return true;
  const CPointArray& e0 = GetEdge(station, 0);
  const CPointArray& e1 = GetEdge(station, 1);
  if (e0.IsEmpty() || e1.IsEmpty()) return true;
  const CPoint2D& p0 = e0[e0.GetSize() - 1];
  const CPoint2D& p1 = e1[e1.GetSize() - 1];
  const double tol = SlotTolerance();
  const double gap = p1.x - p0.x;
  if (gap < -tol) return true;
  drop = gap < kTiny;
  const double dist = Dist(p0, p1);
  const double toll = CurrentWingSettings().TollMM;
  if (tol < toll && dist > toll) return true;
  if (e0.GetSize() != e1.GetSize()) return true;
  step = dist > tol;
  return false;
}

// Cuts the slot between a station's two edges: back along the previous bay's edge until the edges
// meet, then forward along the next bay's edge. With five points and edges meeting at index 2 it
// adds e0[4], e0[3], e0[2], then e1[2], e1[3], e1[4]. If they never meet, the slot runs down to
// e1[0].
void CSheetingPart::AddStepEdge(CQvxCurve& outline, const CCentina& station) const {
  const CPointArray& e0 = GetEdge(station, 0);
  const CPointArray& e1 = GetEdge(station, 1);
  const int n = e0.GetSize();
  if (n == 0 || e1.GetSize() != n) return;
  const double tol = SlotTolerance();
  int i = n - 1;
  while (i > 0) {
    outline.AddVertex(e0[i]);
    if (Dist(e0[i], e1[i]) < tol || e1[i].x - e0[i].x < kTiny) break;
    --i;
  }
  for (int k = i; k < n; ++k) outline.AddVertex(e1[k]);
}

// Reads the result of Develop, so it is empty of meaning before that has run. Every station listed
// has at least one edge with points.
std::vector<CCentina*> CSheetingPart::DevelopedStations() const {
  std::vector<CCentina*> list;
  for (auto& panel : project->Pannelli.items)
    for (auto& st : panel->CentineCopy.items)
      if (!st->SheetingWork.prevEdge.IsEmpty() || !st->SheetingWork.nextEdge.IsEmpty()) list.push_back(st.get());
  return list;
}

// Collects the last edge points from the station at pos up to the next one that is not
// interpolated, and moves pos there. The caller carries on from the new pos, so it must not
// advance it again.
CPointArray CSheetingPart::LeadingEdgeWalk(const std::vector<CCentina*>& stations, int& pos) const {
  CPointArray points;
  const CPointArray& start = GetEdge(*stations[pos], 1);
  if (!start.IsEmpty()) points.Add(start[start.GetSize() - 1]);
  const int count = static_cast<int>(stations.size());
  for (int k = pos + 1; k < count; ++k) {
    pos = k;
    if (stations[k]->Interpolated && k + 1 < count) {
      points.Add(stations[k]->SheetingWork.interpolatedMark);
      continue;
    }
    // The walk ends at the first station that is not interpolated, or at the list's end.
    const CPointArray& e0 = GetEdge(*stations[k], 0);
    if (!e0.IsEmpty()) points.Add(e0[e0.GetSize() - 1]);
    break;
  }
  return points;
}

int CSheetingPart::BuildBayOutlines() {
  try {
    if (!sheeting->Develop(*project, side, sheeting->NumPuntiInterpolazione[side])) return 0;
    const std::vector<CCentina*> st = DevelopedStations();
    const int count = static_cast<int>(st.size());
    int pos = 0;
    while (pos < count - 1) {
      const CCentina& q = *st[pos];
      // An empty edge on either side means there is no developed bay between these two stations.
      if (GetEdge(q, 1).IsEmpty() || GetEdge(*st[pos + 1], 0).IsEmpty()) {
        ++pos;
        continue;
      }
      const int index = bayOutlines.AddNew();
      CQvxCurve& outline = *bayOutlines.GetAt(index);
      outline.SetColor(kOutlineColours[bayOutlines.GetCount() % 2 == 1 ? 0 : 1]);
      // The outline runs up this station's next edge, across the last points, and back down the
      // far station's previous edge, which is why that one is added reversed.
      bool ok = AppendPoints(outline, GetEdge(q, 1), false);
      if (ok && SlotSetting())
        ok = AppendSmoothed(outline, LeadingEdgeWalk(st, pos));
      else
        ++pos;
      ok = ok && AppendPoints(outline, GetEdge(*st[pos], 0), true);
      // A failed outline is removed and ends the drawing of bays, but the labels are still added
      // and the result is still 1.
      if (!ok) {
        bayOutlines.RemoveAt(index);
        break;
      }
      outline.ClosePolyline();
    }
    for (CCentina* s : st) {
      if (s->Interpolated) continue;
      const CPointArray& edge = s->SheetingWork.prevEdge.IsEmpty() ? s->SheetingWork.nextEdge : s->SheetingWork.prevEdge;
      labelPoints.Add(edge[0]);
      labelTexts.push_back(s->Nome);
    }
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

int CSheetingPart::BuildCuttingOutlines() {
  try {
    const std::vector<CCentina*> st = DevelopedStations();
    const int count = static_cast<int>(st.size());
    CQvxCurves& drawing = sheeting->PartDrawings[side];
    CQvxCurve outline(-1);
    int start = 0, pos = 0;
    while (pos < count - 1) {
      const CCentina* item = st[pos];
      if (GetEdge(*item, 1).IsEmpty() || GetEdge(*st[pos + 1], 0).IsEmpty()) {
        ++pos;
        continue;
      }
      // An outline that is not a polyline marks the start of a new part; otherwise the bay is
      // added to the one still open. The Reset at the end of the loop brings this state back.
      if (outline.GetKind() != drawing::kKindPolyline) {
        start = pos;
        if (!AppendPoints(outline, GetEdge(*item, 1), false)) break;
      }
      if (SlotSetting()) {
        if (!AppendSmoothed(outline, LeadingEdgeWalk(st, pos))) break;
      } else {
        ++pos;
      }
      item = st[pos];
      bool step = false, drop = false;
      // The test of pos comes first because the last station has no neighbour to compare with; it
      // always ends the part.
      if (pos < count - 1 && !ShouldSplit(*item, *st[pos + 1], step, drop)) {
        // After a walk the outline ends on this station's previous edge, and the next walk begins
        // on its next edge. If that lies no further along x, the old end point is dropped so the
        // outline does not double back.
        if (step)
          AddStepEdge(outline, *item);
        else if (drop)
          RemoveLastVertex(outline);
        continue;
      }
      if (!AppendPoints(outline, GetEdge(*item, 0), true)) break;
      CPointArray trailing;
      // Returns along the first points of the stations in between, from the far end to the start.
      // A part from station 0 to 3 takes station 2, then 1, before it closes.
      for (int k = pos - 1; k >= start + 1; --k) {
        const CPointArray& e0 = GetEdge(*st[k], 0);
        if (!e0.IsEmpty()) trailing.Add(e0[0]);
      }
      if (trailing.GetSize() >= 2) AppendPoints(outline, trailing, false);
      // The pieces repeat points where they join, for example where a slot starts on the point
      // that the walk ended with. These go before the contour is closed, fitted with arcs and made
      // into a region.
      outline.RemoveDuplicateVertices();
      outline.RemoveSelfLoops();
      outline.ClosePolyline();
      outline.FitArcs(sheeting->ArcToleranceMM[side]);
      const int index = drawing.AddNew();
      CQvxCurve& region = *drawing.GetAt(index);
      if (region.MakeRegion(outline, false, false, 0)) {
        region.SetRegionFillColor(kPartFill);
        region.SetRegionTransparency(kPartTransparency);
      } else {
        drawing.RemoveAt(index);
      }
      outline.Reset(false, false);
    }
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// Old results are cleared before the range is checked, so a part that cannot be built shows
// nothing rather than a stale drawing. The bay outlines must come first because they run Develop,
// whose edges the cutting outlines read.
int CSheetingPart::Build() {
  if (!project || !sheeting) return 0;
  platform::WaitCursor wait;
  bayOutlines.RemoveAll();
  sheeting->PartDrawings[side].RemoveAll();
  labelPoints.RemoveAll();
  labelTexts.clear();
  const int panels = project->Pannelli.GetSize();
  if (sheeting->IndPannelloFrom < 0 || sheeting->IndPannelloFrom >= panels || sheeting->IndPannelloTo < 0 ||
      sheeting->IndPannelloTo >= panels)
    return 0;
  if (!BuildBayOutlines()) return 0;
  return BuildCuttingOutlines();
}

// ---- the list -------------------------------------------------------------------

CSheetingPart* CSheetingParts::AddNew() {
  // The list owns the part. The returned pointer stays valid as the list grows, but not past the
  // next Rebuild.
  items.push_back(std::make_unique<CSheetingPart>());
  return items.back().get();
}

// Makes one part per covered side, upper before lower, without building it. The parts only point
// at the project and its sheetings, so the list has to be rebuilt when sheetings are added or
// removed.
void CSheetingParts::Rebuild(CWingParts* project) {
  items.clear();
  if (!project) return;
  for (int i = 0; i < project->Coperture.GetSize(); ++i) {
    CCopertura* s = project->Coperture.GetAt(i);
    for (int side : {0, 1}) {
      if (!(side == 0 ? s->APPLICA_SOPRA : s->APPLICA_SOTTO)) continue;
      CSheetingPart* part = AddNew();
      part->project = project;
      part->sheeting = s;
      part->sheetingIndex = i;
      part->side = side;
    }
  }
}

void CSheetingParts::BuildAll() {
  // Results are not looked at, so one failed part does not stop the others.
  for (auto& part : items) part->Build();
}
