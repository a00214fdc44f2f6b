/*
 * Builds the wing tip's plan curves and its flat sheet part, places that part in 3D against the
 * panel before it, and bends or places the objects of other parts at their stations. The plan
 * lines come first; the flat part and the volume read the plan outline joined from them, and the
 * 3D step takes the cut part. Placement composes a matrix and then changes the points in place, so
 * a second run over the same objects moves them again. The index parameters let a caller limit the
 * work to objects added since an earlier run.
 */
#include "wing/wing_tip_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "drawing/entity_transforms.h"
#include "platform/file_utilities.h"
#include "preview3d/entity_extrusion.h"
#include "wing/project_options.h"
#include "wing/shapes.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

namespace {

// Angles and lengths below this count as zero.
constexpr double kNoAngle = 1e-7;
// The wing tip's chord is measured this often along the span.
constexpr double kTipSliceMM = 10.0;
// How far the measuring line reaches past the outline.
constexpr double kMeasureOvershootMM = 10.0;
// The wing tip ends this part of the root chord behind the root trailing edge.
constexpr double kTipPointChordFraction = 0.75;

// Takes the last but one panel of the list without looking for tip in it, so it relies on the wing
// tip being the last panel. Null when there is no owner or fewer than two panels.
const CPannello* PreviousPanel(const CPannello& tip) {
  const CPannelli* list = tip.GetOwner();
  if (!list || list->GetSize() < 2) return nullptr;
  return list->items[static_cast<size_t>(list->GetSize() - 2)].get();
}

const CProjectOptions* OptionsOf(const CPannello& panel) {
  const CPannelli* list = panel.GetOwner();
  return list ? list->GetOptions() : nullptr;
}

// The span offset that placements add to x, half of DistanzaFraSemialiMM; 0 when the panel has no
// owner or no options.
double HalfGap(const CPannello& panel) {
  const CProjectOptions* options = OptionsOf(panel);
  return options ? options->DistanzaFraSemialiMM / 2.0 : 0.0;
}

// Distance between the highest and the lowest crossing of the vertical line at x.
double ChordAt(const CQvxCurve& outline, double x) {
  const CRectD r = outline.GetExtents();
  CQvxCurve line;
  // Reaches beyond the outline at both ends, so a crossing right at the top or bottom does not
  // fall on the end of the line.
  if (!line.SetAsLine(CPoint2D(x, r.bottom - kMeasureOvershootMM), CPoint2D(x, r.top + kMeasureOvershootMM)))
    return 0.0;
  CPointArray crossings;
  outline.Intersect(line, crossings, false);
  // Outside the outline, or where the line just touches it, there is no pair of crossings and the
  // chord counts as 0.
  if (crossings.GetSize() < 2) return 0.0;
  // A notched outline can be crossed more than twice. Gaps are ignored: crossings at 10, 40, 60
  // and 90 give 80.
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (int i = 0; i < crossings.GetSize(); ++i) {
    lo = std::min(lo, crossings[i].y);
    hi = std::max(hi, crossings[i].y);
  }
  return hi - lo;
}

void StationAxisRotation(CMatrix3D& t, const CCentina& station, double angle) {
  const CPanelSection& s = station.Section;
  const double w = s.WashoutAngle;
  // The frame's y runs against the planform y, so a pivot 50 behind a leading edge at PlanLEY 200
  // lies at y = -150.
  const CPoint3D through(station.GetSpanPosition(true), s.WashoutPivot.x - s.PlanLEY, s.ElevationMM);
  // The axis is the y axis turned by the washout, which makes the rotation go about the chord as
  // it lies after the washout. At zero washout it is the plain y axis.
  t.RotateAboutAxisThrough(0.0, std::cos(w), std::sin(w), angle, through, false);
}

// Both rotations share one axis through one point, so together they are a single turn by minus the
// sum of DihedralAngle and VerticalAngle.
CMatrix3D BendAndTilt(const CCentina& station) {
  CMatrix3D m;
  GetStationBendTransform(m, station);
  GetSectionTiltTransform(m, station);
  return m;
}

void TransformPoints(CPoint3DArray& points, const CMatrix3D& t) {
  for (int i = 0; i < points.GetSize(); ++i) t.TransformPoint(points[i]);
}

void TransformBySide(CPoint3DArray& points, double m, const CMatrix3D& ma, const CMatrix3D& mb) {
  for (int i = 0; i < points.GetSize(); ++i) (points[i].x >= m ? mb : ma).TransformPoint(points[i]);
}

}  // namespace

// Needs the previous panel's edge curves to be built already. Both curves are emptied first, so
// the early returns leave them empty. Besides the curves it sets yTEFineMM and yLEFineMM, both to
// the y of the tip point.
bool BuildWingTipPlanLines(CPannello& tip) {
  tip.CurvaTE.Reset(false, false);
  tip.CurvaLE.Reset(false, false);
  const CPannello* prev = PreviousPanel(tip);
  if (!tip.IS_WINGTIP || !prev) return false;
  double tx = 0, ty = 0, lx = 0, ly = 0;
  // The trailing edge runs root to tip, the leading edge tip to root: both
  // meet the wing tip at their joint end.
  if (!prev->CurvaTE.GetEndTangent(1, tx, ty) || !prev->CurvaLE.GetEndTangent(0, lx, ly)) return false;
  const double tTE = std::atan2(ty, tx), tLE = std::atan2(ly, lx);
  const double length = tip.LunghezzaMM;
  // Planform y grows towards the leading edge: with the root trailing edge at y = 0 and a root
  // chord of 200, the point lies at y = 150, which is 50 behind the leading edge.
  const CPoint2D tipPoint(tip.xFineMM, tip.yTEInizioMM + kTipPointChordFraction * tip.GetRootChord());
  tip.yTEFineMM = tip.yLEFineMM = tipPoint.y;
  // The trailing edge arrives at the tip point in this direction and the leading edge leaves it in
  // the same one, so the two curves join there without a corner.
  const CPoint2D forward(0.0, length);
  CPointArray te;
  te.AddPoint(tip.xInizioMM, tip.yTEInizioMM);
  te.AddPoint(tipPoint.x, tipPoint.y);
  CPointArray le;
  le.AddPoint(tipPoint.x, tipPoint.y);
  le.AddPoint(tip.xInizioMM, tip.yLEInizioMM);
  const bool ok = tip.CurvaTE.MakeSpline(te, CPoint2D(length * std::cos(tTE), length * std::sin(tTE)), forward) &&
                  tip.CurvaLE.MakeSpline(le, forward, CPoint2D(length * std::cos(tLE), length * std::sin(tLE)));
  // The trailing edge may have succeeded before the leading edge failed; emptying both gives
  // callers a complete pair or none.
  if (!ok) {
    tip.CurvaTE.Reset(false, false);
    tip.CurvaLE.Reset(false, false);
    return false;
  }
  // The plan outline is joined from the curves' display polylines.
  tip.CurvaTE.GetCurve(0);
  tip.CurvaLE.GetCurve(0);
  return true;
}

bool BuildWingTip(CPannello& tip, CShapes* holes, WingTipFlatPart& out) {
  const CQvxCurve& planOutline = tip.PlanOutline;
  out.part.Reset(false, false);
  out.cut.RemoveAll();
  if (!tip.IS_WINGTIP || planOutline.GetKind() != drawing::kKindRegion || !planOutline.GetCurve()) return false;
  out.part.CopyFrom(planOutline);
  const CPannello* prev = PreviousPanel(tip);
  tip.DiedroAngolo = prev ? prev->DiedroAngolo : 0.0;
  CRectD r = out.part.GetExtents();
  // The plan shows a tilted tip shortened by the cosine of the dihedral, so x is stretched back to
  // the length the sheet needs: at 30 degrees 100 mm become 100 / 0.866 = 115.5 mm. The chord
  // direction is not shortened and keeps its scale.
  if (std::fabs(tip.DiedroAngolo) > kNoAngle)
    drawing::ScaleXYEntity(out.part, CPoint2D(r.left, r.bottom), 1.0 / std::cos(tip.DiedroAngolo), 1.0);
  r = out.part.GetExtents();
  drawing::RotateEntity(out.part, CPoint2D(r.left, r.bottom), std::numbers::pi / 2);
  // The quarter turn about the lower left corner swings the part to the left of that corner, so
  // the box is measured afresh before the part is shifted to the origin.
  r = out.part.GetExtents();
  drawing::TranslateEntity(out.part, -r.left, -r.bottom);
  out.part.SetRegionFillColor(kWingTipFillColour);
  constexpr int kCurrentLayer = -998;
  // The holes go into this copy, and out.part keeps the whole outline.
  out.cut.AddCopy(out.part, nullptr, kCurrentLayer);
  if (holes) holes->CutInto(out.cut, kWingTipFillColour);
  return true;
}

void GetWingTipTransform(const CPannello& tip, CMatrix3D& t) {
  // Works together with the mirroring in AddWingTip3D. The flat point (30, 100), 30 back from the
  // front and 100 out from the joint, is mirrored to (30, -100) and turned here to (100, 30): span
  // along x, chord along y towards the trailing edge.
  t.RotateZ(std::numbers::pi / 2, false);
  const CPannello* prev = PreviousPanel(tip);
  if (!prev) return;
  const CProjectOptions* options = OptionsOf(tip);
  const CPanelSection& s = prev->TipSection;
  const double w = s.WashoutAngle, p = s.PlanLEY, e = s.ElevationMM;
  // WashoutApplicationPerc multiplies the chord directly, so it acts as a fraction: 0.25 on a
  // chord of 200 puts the pivot 50 behind the leading edge.
  const double o = s.ChordMM * (options ? options->WashoutApplicationPerc : 0.0);
  const double d = prev->DiedroAngolo;
  t.RotateX(w, false);
  // About the x axis as the washout left it.
  t.RotateAboutAxis(0.0, std::cos(w), std::sin(w), -d, false);
  // The turns above go about the origin, but the washout pivots o behind the leading edge. The
  // terms in o make up the difference, so the point at y = o lands at y = o - p and z = e whatever
  // the washout is.
  t.Translate(tip.xInizioMM + HalfGap(tip), -(p - o * (1 - std::cos(w))), e - o * std::sin(w), false);
}

int AddWingTip3D(const CPannello& tip, const CQvxCurves& cut, CDati3DView& scene) {
  const CPannelli* list = tip.GetOwner();
  if (cut.GetCount() == 0 || !list || list->GetSize() < 2) return 0;
  Part3D* part = scene.parts.FindOrAdd(kWingTipPartName, true);
  // Objects already in the part keep their place; the transform below starts at this index.
  const int start = part->objects.GetSize();
  ExtrusionStyle style;
  style.capColour = style.wallColour = kWingTipColour;
  for (int i = 0; i < cut.GetCount(); ++i) {
    const CQvxCurve* entity = cut.GetAt(i);
    if (!entity || entity->GetKind() != drawing::kKindRegion) continue;
    CQvxCurve copy;
    copy.CopyFrom(*entity);
    // Without the mirroring, the quarter turn in GetWingTipTransform would send the span towards
    // negative x. A copy is mirrored because the cut part belongs to the caller.
    drawing::MirrorEntity(copy, CPoint2D(0, 0), CPoint2D(10, 0));
    // Starts half the thickness below zero to centre the sheet on its plane: 3 mm run from -1.5 to
    // 1.5.
    Extrude3D(copy, part->objects, -tip.ThicknessWingTipMM / 2, tip.ThicknessWingTipMM, ExtrusionPlane::XY, style);
  }
  CMatrix3D t;
  GetWingTipTransform(tip, t);
  for (int i = start; i < part->objects.GetSize(); ++i) {
    Object3D& o = part->objects[i];
    TransformPoints(o.vertices, t);
    TransformPoints(o.segmentStarts, t);
    TransformPoints(o.segmentEnds, t);
  }
  return part->objects.GetSize() - start;
}

void GetStationBendTransform(CMatrix3D& transform, const CCentina& station) {
  StationAxisRotation(transform, station, -station.Section.DihedralAngle);
}

void GetSectionTiltTransform(CMatrix3D& transform, const CCentina& station) {
  StationAxisRotation(transform, station, -station.Section.VerticalAngle);
}

void BendPartAtStations(Part3D& part, const CCentina& a, const CCentina& b, int first) {
  if (std::fabs(a.Section.DihedralAngle) <= kNoAngle && std::fabs(b.Section.DihedralAngle) <= kNoAngle) return;
  const CMatrix3D ma = BendAndTilt(a), mb = BendAndTilt(b);
  // The split is made point by point. With stations at 100 and 200 a point at 149 turns with a and
  // one at 150 with b, so an object reaching across has its ends turned separately.
  const double m = (a.GetSpanPosition(true) + b.GetSpanPosition(true)) / 2;
  for (int i = std::max(first, 0); i < part.objects.GetSize(); ++i) {
    Object3D& o = part.objects[i];
    TransformBySide(o.vertices, m, ma, mb);
    TransformBySide(o.segmentStarts, m, ma, mb);
    TransformBySide(o.segmentEnds, m, ma, mb);
  }
}

void BendTrianglesAtStations(Part3D& part, const CCentina& a, const CCentina& b, int first) {
  if (std::fabs(a.Section.DihedralAngle) <= kNoAngle && std::fabs(b.Section.DihedralAngle) <= kNoAngle) return;
  const CMatrix3D ma = BendAndTilt(a), mb = BendAndTilt(b);
  const double m = (a.GetSpanPosition(true) + b.GetSpanPosition(true)) / 2;
  for (int i = std::max(first, 0); i < part.meshes.GetSize(); ++i) {
    Mesh3D& mesh = part.meshes[i];
    for (int k = 0; k < mesh.triangles.GetSize(); ++k) {
      Triangle3D& t = mesh.triangles[k];
      for (int v = 0; v < 3; ++v) {
        // Decided for each corner, so a triangle across the middle is stretched between the two
        // stations and stays joined to its neighbours.
        CPoint3D p = t.Vertex(v);
        (p.x >= m ? mb : ma).TransformPoint(p);
        t.SetVertex(v, p);
      }
    }
    // What the triangle array worked out from the old corners no longer fits once they have moved.
    mesh.triangles.InvalidateCaches();
    TransformBySide(mesh.segmentStarts, m, ma, mb);
    TransformBySide(mesh.segmentEnds, m, ma, mb);
  }
}

void BendStationObjects(const CCentina& station, CPoint3DArray& sheetingPoints) {
  if (std::fabs(station.Section.DihedralAngle) <= kNoAngle) return;
  CMatrix3D t;
  // Sheeting points take the bend alone, without the rib tilt that BendAndTilt adds.
  GetStationBendTransform(t, station);
  TransformPoints(sheetingPoints, t);
}

void PlaceBlockSectionObjects(Part3D& part, const CCentina& station, int first) {
  const CPanelSection& s = station.Section;
  const CPoint3D p(station.PuntoLE.x, s.WashoutPivot.x, s.WashoutPivot.y);
  CMatrix3D t;
  // These objects are still without washout, so they turn about the plain y axis first and the
  // washout follows. The result equals a turn about the washed-out chord made after the washout,
  // which is the way StationAxisRotation does it.
  t.RotateAboutAxisThrough(0, 1, 0, -(s.DihedralAngle + s.VerticalAngle), p, false);
  t.RotateAboutAxisThrough(1, 0, 0, s.WashoutAngle, p, false);
  const CPannello* panel = station.GetPanel();
  t.Translate(panel ? HalfGap(*panel) : 0.0, -station.PuntoLE.y, s.ElevationMM, false);
  for (int i = std::max(first, 0); i < part.objects.GetSize(); ++i) {
    Object3D& o = part.objects[i];
    TransformPoints(o.vertices, t);
    TransformPoints(o.segmentStarts, t);
    TransformPoints(o.segmentEnds, t);
  }
}

int RemoveCrossingTiltedStations(CCentine& copies) {
  auto& items = copies.items;
  int removed = 0;
  size_t i = 0;
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // list.
  while (i + 1 < items.size()) {
    const CPanelSection& s0 = items[i]->Section;
    const CPanelSection& s1 = items[i + 1]->Section;
    // The difference in lean between neighbouring ribs. Equal leans are parallel and cannot cross,
    // however large they are.
    const double a = (s1.DihedralAngle + s1.VerticalAngle) - (s0.DihedralAngle + s0.VerticalAngle);
    if (std::fabs(a) >= kNoAngle) {
      const double s = items[i + 1]->PosizioneNominaleMM - items[i]->PosizioneNominaleMM;
      const double h = a > 0 ? std::max(s0.UpperCurve.GetExtents().top, s1.UpperCurve.GetExtents().top)
                             : std::fabs(std::min(s0.LowerCurve.GetExtents().bottom, s1.LowerCurve.GetExtents().bottom));
      // The ribs close in by about h * sin(a) at height h: 20 mm at 0.1 rad use up 2 mm, so
      // stations less than 2 mm apart would cross.
      if (s < std::fabs(h * std::sin(a))) {
        ++removed;
        if (i + 2 == items.size()) {
          items.erase(items.begin() + static_cast<std::ptrdiff_t>(i + 1));
          i = 1;
        } else {
          // The following station slides into index i and meets its own successor on the next
          // pass, which is why i must not advance here.
          items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
        continue;
      }
    }
    ++i;
  }
  return removed;
}

double GetWingTipVolume(const CPannello& tip) {
  const CQvxCurve& planOutline = tip.PlanOutline;
  const double rootChord = tip.GetRootChord();
  if (!tip.IS_WINGTIP || rootChord < CurrentWingSettings().TollMM || planOutline.GetKind() != drawing::kKindRegion)
    return 0.0;
  const CPannelli* list = tip.GetOwner();
  const CPannello* body = list ? list->LastBodyPanel() : nullptr;
  if (!body || body == &tip || body->CentineCopy.items.empty()) return 0.0;
  const CQvxCurve& lastRib = body->CentineCopy.items.back()->Section.Outline;
  if (lastRib.GetKind() != drawing::kKindRegion) return 0.0;
  // Area for a unit chord: a rib of 2400 mm2 on a chord of 200 gives 0.06, so a similar section of
  // chord 100 has 600 mm2. The check of the root chord above keeps this division away from zero.
  const double k = lastRib.GetArea() / (rootChord * rootChord);
  double volume = 0.0, x1 = tip.xInizioMM, c1 = rootChord;
  // The end chord of one slice is the start chord of the next, so the outline is measured once per
  // step. A 95 mm tip gives nine slices, the last ending at 90 mm.
  for (double x2 = x1 + kTipSliceMM; x2 < tip.xFineMM; x2 += kTipSliceMM) {
    const double c2 = ChordAt(planOutline, x2);
    volume += FrustumVolume(k * c1 * c1, k * c2 * c2, x2 - x1);
    x1 = x2;
    c1 = c2;
  }
  return volume;
}
