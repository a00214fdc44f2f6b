// The ways other parts look at a computed spar: its plan outline, the piece
// it carries across the wing centre, its length and volume, and the marks of
// its dimensions in the spar editor, and the flat web of a shaped spar.

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "geometry/point_array.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/plan_outline.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/wing_parts.h"

namespace {

// Gaps between the half wings up to this many millimetres count as closed.
constexpr double kTinyValue = 1e-7;
constexpr int kHighlightFill = 1, kPieceFill = 5, kPhantomFill = 151;
constexpr int kPlanTransparency = 75, kPhantomPlanTransparency = 90;

// Borrowed pointers into the project and the outline list, so a Placed must not outlive either.
struct Placed {
  const CPannello* panel;
  const CCentina* station;
  const CQvxCurve* outline;
};

// The station copy an outline was made for, through its tags.
bool Locate(const CWingParts& project, const CQvxCurve& outline, Placed& out) {
  const CEntityWork* w = outline.FindWork();
  const CPannello* panel = w ? project.Pannelli.FindById(w->panelKey) : nullptr;
  // A missing tag, panel or station each leads to a null station, so one test covers the three
  // cases. On failure the caller's out is left as it was.
  const CCentina* station = panel ? panel->Centine.FindById(w->stationKey) : nullptr;
  if (!station) return false;
  out = {panel, station, &outline};
  return true;
}

}  // namespace

// Only a spar that begins at the first station of the first panel can cross the centre. An
// extended spar also needs an open gap, while a shaped left-and-right spar counts even when the
// gap is zero.
bool CSpar::IsCentreJoiner(const CWingParts& project) const {
  if (IndPannelloFrom != 0 || IndCentinaFrom != 0) return false;
  const bool extended = EXTENDED && project.DistanzaFraSemialiMM > kTinyValue;
  return extended || (TipoShape == static_cast<int>(SparShape::Shaped) && LEFT_AND_RIGHT);
}

// Reads the sweep held in ends_, so the spar's ends must be computed first. The added half turn
// does not change the slope DrawOutline takes from this angle, because tan repeats every pi.
double CSpar::GetJoinerPlanAngle(const CWingParts& project) const {
  const auto& panels = project.Pannelli.items;
  if (panels.empty() || panels.front()->Centine.GetSize() == 0) return std::numbers::pi;
  return ends_.sweep + std::numbers::pi;
}

// The slope of the spar within the panel is added to the panel's dihedral. With dy going from 2 to
// 12 over a 1000 mm panel, the first term is about 0.01 rad.
double CSpar::GetJoinerFrontAngle(const CWingParts& project) const {
  const auto& panels = project.Pannelli.items;
  if (panels.empty() || panels.front()->Centine.GetSize() == 0) return std::numbers::pi;
  const CPannello& first = *panels.front();
  return std::atan2(ends_.dy[1] - ends_.dy[0], first.LunghezzaMM) + first.DiedroAngolo + std::numbers::pi;
}

void CSpar::DrawPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted) const {
  DrawOutline(project, collection, layer, highlighted, false);
}

void CSpar::DrawDevelopedPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                     bool highlighted) const {
  DrawOutline(project, collection, layer, highlighted, true);
}

// Places are gathered for the whole spar before anything is added to the collection, so one
// outline that cannot be located means no drawing rather than a partial one.
void CSpar::DrawOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted,
                        bool developed) const {
  std::vector<PlanPlace> places;
  for (int i = 0; i < SectionOutlines.GetCount(); ++i) {
    Placed p{};
    if (!Locate(project, *SectionOutlines.GetAt(i), p)) return;
    const double x = p.station->GetSpanPosition(false);
    places.push_back({developed ? p.panel->ToDevelopedSpan(x) : x, p.station->PuntoLE.y, p.outline->GetExtents()});
  }
  // The centre end is passed as a negative span position of half the gap: 20 mm between the half
  // wings gives -10.
  AddPlanOutline(places, IsCentreJoiner(project), -project.DistanzaFraSemialiMM / 2.0,
                 std::tan(GetJoinerPlanAngle(project)), collection, layer,
                 highlighted ? kHighlightFill : PHANTOM ? kPhantomFill : kPieceFill,
                 PHANTOM ? kPhantomPlanTransparency : kPlanTransparency);
}

namespace {

constexpr Colorref kJoinerSolidColour = 0xFF0000;  // blue
constexpr Colorref kJoinerClipColour = 0x8080FF;   // light red
constexpr double kModelPastCentreMM = 0.1;

}  // namespace

// False means there are no section outlines. True is also returned when no preview is called for,
// so it does not prove that something was added to the part.
bool CSpar::Add3DSections(const CDati3DView& model, Part3D& part, CWingParts& project) const {
  if (SectionOutlines.GetCount() == 0) return false;
  const bool joiner = IsCentreJoiner(project);
  // A spar that is no joiner still gets a preview when the gap is closed and the model starts away
  // from the centre: an xmin of 0.5 qualifies, 0.05 does not.
  if (!joiner && !(project.DistanzaFraSemialiMM < kTinyValue && model.GetExtents().xmin > kModelPastCentreMM))
    return true;
  const bool round = TipoShape == static_cast<int>(SparShape::Circle) || TipoShape == static_cast<int>(SparShape::Ellipse);
  AddRootJointPreview(part, project, *SectionOutlines.GetAt(0), GetJoinerPlanAngle(project),
                      GetJoinerFrontAngle(project), round, kJoinerSolidColour, Nome, false, false);
  return true;
}

// Follows the same conditions as Add3DSections, but a spar without clip outlines is a normal case
// and returns true.
bool CSpar::Add3DClips(const CDati3DView& model, Part3D& part, CWingParts& project) const {
  if (SectionOutlines.GetCount() == 0) return false;
  const bool joiner = IsCentreJoiner(project);
  if (!joiner && !(project.DistanzaFraSemialiMM < kTinyValue && model.GetExtents().xmin > kModelPastCentreMM))
    return true;
  if (ClipOutlines.GetCount() == 0) return true;
  AddRootJointPreview(part, project, *ClipOutlines.GetAt(0), GetJoinerPlanAngle(project),
                      GetJoinerFrontAngle(project), false, kJoinerClipColour, Nome, false, false);
  return true;
}

// Unrolls the web station by station: s runs along the spar, and each outline gives one top and
// one bottom point. The points are joined into a ring, mirrored for a left-and-right spar, and
// made into a region. It needs ends_ to be computed already.
bool CSpar::BuildWebPattern(const CWingParts& project) {
  WebPattern.Reset(false, false);
  CPointArray top, bottom;
  double s = 0.0, prevU = 0.0, prevQ = 0.0, prevH = 0.0;
  for (int i = 0; i < SectionOutlines.GetCount(); ++i) {
    Placed p{};
    if (!Locate(project, *SectionOutlines.GetAt(i), p)) return false;
    const CPanelSection& section = p.station->Section;
    const CRectD box = p.outline->GetExtents();
    const double u = p.station->GetSpanPosition(false);
    const double c = (box.left + box.right) / 2.0;
    const double q = p.station->PuntoLE.y - c;
    // Washout turns the section about its pivot, which lifts or lowers the spar centre: 30 mm from
    // the pivot at 0.05 rad gives about 1.5 mm.
    const double h = std::sin(section.WashoutAngle) * (c - section.WashoutPivot.x);
    if (i == 0) {
      // Starting at the span position rather than at zero keeps x = 0 on the wing centre, which
      // the mirroring below depends on.
      s = u;
    } else {
      const double du = u - prevU, dq = q - prevQ, dh = h - prevH;
      // Adds the plan length plus the extra length caused by the change of height. With du 40, dq
      // 30 and dh 9 this is 50 + 41 - 40 = 51.
      s += std::sqrt(du * du + dq * dq) + std::sqrt(dh * dh + du * du) - du;
    }
    prevU = u, prevQ = q, prevH = h;
    const double base = h + section.ElevationMM;
    const double sinD = std::sin(section.DihedralAngle), cosD = std::cos(section.DihedralAngle);
    // Dihedral tilts the rib line, so top and bottom land at different places along the web. With
    // sinD 0.1, a top at 10 moves back by 1 and a bottom at -10 moves forward by 1.
    const CPoint2D t(s - box.top * sinD, base + box.top * cosD);
    const CPoint2D b(s - box.bottom * sinD, base + box.bottom * cosD);
    // A point behind the last one would fold the web back on itself.
    if (i == 0 || t.x > top[top.GetSize() - 1].x) top.Add(t);
    // Tested separately from the top line, so the two lines may end up with different numbers of
    // points.
    if (i == 0 || b.x > bottom[bottom.GetSize() - 1].x) bottom.Add(b);
  }
  CPointArray points = top;
  // The bottom is added from tip to root, so the ring does not cross itself and its first and last
  // points are the two root corners.
  for (int i = bottom.GetSize(); i-- > 0;) points.Add(bottom[i]);
  if (ends_.leftAndRight) {
    const double gap = project.DistanzaFraSemialiMM;
    if (gap > drawing::CurrentLinearTolerance())
      for (int i = 0; i < points.GetSize(); ++i) points[i].x += gap / 2.0;
    // A tilted root corner may lie beyond the centre. Clamping it to zero stops the two mirrored
    // halves from overlapping.
    for (int i : {0, points.GetSize() - 1})
      if (points[i].x < 0.0) points[i].x = 0.0;
    // The start index is taken before the loop adds points, so only the original half is mirrored.
    // Walking it backwards continues the ring on the other side.
    for (int i = points.GetSize(); i-- > 0;) points.AddPoint(-points[i].x, points[i].y);
  }
  points.Add(points[0]);
  const auto makeRegion = [&](const CPointArray& line) {
    CQvxCurve outline;
    outline.StartPolyline(line[0]);
    for (int i = 1; i < line.GetSize(); ++i) outline.AddVertex(line[i]);
    return WebPattern.MakeRegion(outline, false, false, 0);
  };
  // If the region cannot be made from this point order, the opposite direction is tried before
  // giving up with an empty pattern.
  if (!makeRegion(points)) {
    CPointArray reversed;
    for (int i = points.GetSize(); i-- > 0;) reversed.Add(points[i]);
    if (!makeRegion(reversed)) {
      WebPattern.Reset(false, false);
      return false;
    }
  }
  WebPattern.SetRegionFillColor(kPieceFill);
  return true;
}

namespace {

// The segments between the spar's outlines of consecutive rib stations.
template <class Each>
void WalkSegments(const CWingParts& project, const CQvxCurves& outlines, Each each) {
  const CPannelli& panels = project.Pannelli;
  bool havePrevious = false;
  double prevU = 0.0, prevQ = 0.0, prevArea = 0.0;
  for (int p = 0; p <= panels.LastBodyPanelIndex(); ++p) {
    const CPannello& panel = *panels.items[static_cast<size_t>(p)];
    const double slope = std::tan(panel.DiedroAngolo);
    for (const auto& station : panel.CentineCopy.items) {
      // The shape tagged 0 is preferred to the one tagged 1. A station with neither is skipped,
      // and the next segment then spans the distance across it.
      const CQvxCurve* o = FindTaggedShape(outlines, panel, *station, 0);
      if (!o) o = FindTaggedShape(outlines, panel, *station, 1);
      if (!o) continue;
      const CRectD box = o->GetExtents();
      const double u = station->GetSpanPosition(false);
      const double q = station->PuntoLE.y - (box.left + box.right) / 2.0;
      const double area = o->GetArea();
      if (havePrevious) {
        const double du = u - prevU, dq = q - prevQ;
        // The rise comes from the dihedral of the panel holding the later station. With du 12, a
        // slope of 1/3 and dq 3, the length is sqrt(144 + 16 + 9) = 13.
        const double length = std::sqrt(du * du + (du * slope) * (du * slope) + dq * dq);
        each(length, prevArea, area);
      }
      // The previous outline carries over between panels, so a segment also joins the last station
      // of one panel to the first of the next.
      havePrevious = true;
      prevU = u, prevQ = q, prevArea = area;
    }
  }
}

}  // namespace

double CSpar::GetLength(const CWingParts& project) const {
  double total = 0.0;
  WalkSegments(project, SectionOutlines, [&](double l, double, double) { total += l; });
  return total;
}

// Each segment is taken as a frustum: end areas 4 and 9 over a length of 30 give 10 * (4 + 9 + 6)
// = 190. Fewer than two outlines give zero.
double CSpar::GetVolume(const CWingParts& project) const {
  double total = 0.0;
  WalkSegments(project, SectionOutlines,
               [&](double l, double a1, double a2) { total += l / 3.0 * (a1 + a2 + std::sqrt(a1 * a2)); });
  return total;
}

// Returns zero when the position or the mean line point cannot be found, which a caller cannot
// tell from a real height of zero.
double CSpar::GetMeanLineY(const CPannelli& panels, const CCentina& station, int end) {
  double x = 0.0;
  CPoint2D mean;
  if (!ComputeEndX(panels, station, end, x) || !PointAtX(station.Section.MeanLine, x, mean)) return 0.0;
  return mean.y;
}

// The centre of a computed outline is preferred, with side 0 searched through the whole list
// before side 1. Only without an outline is the point worked out from the spar's settings.
CPoint2D CSpar::GetRefPoint(const CPannelli& panels, const CCentina& station, int end, bool fromValues) {
  const CQvxCurve* outline = nullptr;
  for (int side = 0; side < 2 && !outline; ++side)
    for (int i = 0; i < SectionOutlines.GetCount() && !outline; ++i) {
      const CEntityWork* w = SectionOutlines.GetAt(i)->FindWork();
      if (w && w->stationKey == station.GetId() && w->elementValue == side) outline = SectionOutlines.GetAt(i);
    }
  if (outline) {
    const CRectD box = outline->GetExtents();
    return CPoint2D((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
  }
  double x = 0.0;
  ComputeEndX(panels, station, end, x);
  const double dy = end == 0 ? dyMM0 : dyMM1;
  // Depends on the enum order: the positions from InnerUpper onwards are the ones snapped to a
  // surface.
  const bool snapped = TipoPosY >= static_cast<int>(SparPosY::InnerUpper);
  if (snapped && TipoAngle == static_cast<int>(SparAngle::Given) && !fromValues)
    return CPoint2D(x, GetMeanLineY(panels, station, end));
  const double mean = TipoPosY == static_cast<int>(SparPosY::MeanLine) ? GetMeanLineY(panels, station, end) : 0.0;
  return CPoint2D(x, dy + mean);
}

void CSpar::GetWidthMarks(const CPoint2D& ref, int end, CPoint2D& a, CPoint2D& b) const {
  const double half = ends_.width[end] / 2.0, angle = ends_.angle[end];
  a = CPoint2D(ref.x - half * std::cos(angle), ref.y - half * std::sin(angle));
  b = CPoint2D(ref.x + half * std::cos(angle), ref.y + half * std::sin(angle));
}

void CSpar::GetHeightMarks(const CPoint2D& ref, int end, CPoint2D& a, CPoint2D& b) const {
  // The marks use the entered height, while the snapped edge comes from the computed one. With
  // computed 8, entered 6, angle 0 and ref.y 20, an upper spar is marked from 24 down to 18, and
  // an unsnapped one from 17 to 23.
  const double stored = end == 0 ? ySizeMM0 : ySizeMM1;
  const double angle = ends_.angle[end];
  const CPoint2D across(-std::sin(angle), std::cos(angle));
  const auto along = [&](const CPoint2D& from, double d) {
    return CPoint2D(from.x + d * across.x, from.y + d * across.y);
  };
  switch (static_cast<SparPosY>(TipoPosY)) {
    case SparPosY::InnerUpper:
    case SparPosY::ExternalUpper:
      a = along(ref, ends_.height[end] / 2.0);
      b = along(a, -stored);
      break;
    case SparPosY::InnerLower:
    case SparPosY::ExternalLower:
      a = along(ref, -ends_.height[end] / 2.0);
      b = along(a, stored);
      break;
    default:
      a = along(ref, -stored / 2.0);
      b = along(ref, stored / 2.0);
      break;
  }
}
