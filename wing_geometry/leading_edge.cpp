/*
 * Places a replacement nose on the ribs and derives the foam cuts that make it. PrepareEnds fixes
 * a point and an angle at the two end stations; Compute calls it first, then blends size, angle
 * and point for the station sides in between and passes them to the builder for the chosen type.
 * The builders append to the shared lists RibPieces, CutLines, EdgeSections and Cutters and,
 * except for a strip, leave the wire's route with the cutter. CreateCuts reads that route bay by
 * bay, so the pieces must be built before it runs.
 */
#include "wing_geometry/leading_edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "wing/section_pickers.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/shape_helpers.h"
#include "wing_geometry/wing_parts.h"

namespace {

using namespace element_shapes;

// Cosines at or below this size are not used as divisors.
constexpr double kTinyValue = 1e-7;
constexpr double kHalfDiagonal = 0.7071067811865476;  // of a unit square
// A notch's square stands on its corner: its cut directions lean by this.
constexpr double kNotchDirectionFactor = 1.414;
// A stock's cut takes no kerf of its own: the wire runs this share of the
// kerf in front of the cut line, so its kerf just reaches the line.
constexpr double kLeadingStockKerfShare = 0.5;
// The rear half of a round's outline is drawn with this many chords before arcs are fitted.
constexpr int kRoundArcChords = 64;
// The filter value a leading edge's cuts start with.
constexpr int kLeadingEdgeFilter = 256;

// x' = P.x + (x - P.x) / c: lengths along the chord grow with the leading edge's sweep.
CPoint2D StretchAbout(const CPoint2D& q, const CPoint2D& p, double c) {
  // Only x changes, so heights stay true. With c = 0.8 a point 4 mm from p along the chord ends up
  // 5 mm from it. c must not be zero, which is why callers take it from CosineOf.
  return CPoint2D(CElementGeometry::LerpTo(q.x, p.x, 1.0 / c), q.y);
}

// A cosine too close to zero is replaced by 1, which means no stretching, so that the divisions by
// this value stay finite.
double CosineOf(const CCentina& station) { return std::abs(station.CosLE) > kTinyValue ? station.CosLE : 1.0; }

// Segments for a round of radius r whose chords stay within the tolerance.
int RoundSegments(double r, double tol) {
  // The guards also catch NaN and keep the argument of acos from falling below -1. A result of 0
  // means that no usable count exists.
  if (!(r > 0.0) || tol > 2 * r || !(tol > 0.0)) return 0;
  // A chord spanning twice this angle bulges from the circle by r * (1 - cos(half)), set equal to
  // tol here. For r = 4 and tol = 0.01, half is about 0.0707 and the count is 44.4, cut down to
  // 44.
  const double half = std::acos(1.0 - tol / r);
  return half > 0.0 ? static_cast<int>(2 * std::numbers::pi / (2 * half)) : 0;
}

// The rod's ellipse, from its extents, as a closed polyline of that many chords.
void RodPolyline(const CQvxCurve& rod, int chords, CQvxCurve& out) {
  // Working from the extents is enough because the rod's axes lie along x and y; a tilted ellipse
  // would lose its angle here.
  const CRectD box = rod.GetExtents();
  const CPoint2D c((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  const double rx = box.Width() / 2, ry = box.Height() / 2;
  // At least four chords, so a count of 0 from RoundSegments still gives a closed shape with some
  // area.
  const int n = std::max(chords, 4);
  // From the bottom, as the rod's entry points run.
  for (int i = 0; i <= n; ++i) {
    // The loop makes n + 1 points counter-clockwise; the last falls on the first and closes the
    // polyline.
    const double a = 3 * std::numbers::pi / 2 + i * 2 * std::numbers::pi / n;
    const CPoint2D p(c.x + rx * std::cos(a), c.y + ry * std::sin(a));
    if (i == 0) out.StartPolyline(p);
    else out.AddVertex(p);
  }
}

}  // namespace

CLeadingEdge::CLeadingEdge() {
  SizeMM0 = SizeMM1 = 8.0;
  // Set here because the filter belongs to the shared lead-in settings, which have no default
  // specific to leading edges.
  ModoInOut.FilterOff = kLeadingEdgeFilter;
}

// The copy constructor and assignment are deleted, so this is the way to duplicate an element. A
// new field has to be added here and in Load and Save as well.
void CLeadingEdge::CopyFrom(const CLeadingEdge& o) {
  CopyShared(o);
  TipoLE = o.TipoLE;
  LARGE_CLIP = o.LARGE_CLIP;
  dxMM0 = o.dxMM0;
  dxMM1 = o.dxMM1;
}

std::string CLeadingEdge::SectionName(int index) { return platform::text::StrFormat("LE_#%i", index); }

// Each current value is passed as the default for its key, so load into a freshly constructed
// element if missing keys are to give the standard values.
void CLeadingEdge::Load(CSettingsFile& f, int index) {
  const std::string s = SectionName(index);
  LoadShared(f, s);
  TipoLE = f.GetInt(s, "TipoLE", TipoLE);
  LARGE_CLIP = f.GetInt(s, "LARGE_CLIP", LARGE_CLIP);
  for (auto [key, value] : {std::pair{"dxMM0", &dxMM0}, std::pair{"dxMM1", &dxMM1}}) {
    const double read = f.GetDouble(s, key, *value);
    // An infinite or NaN offset would spread through the placement points into all the geometry,
    // so the old value is kept instead.
    if (std::isfinite(read)) *value = read;
  }
}

// The section name and keys must match those in Load, or the values will not be found again.
void CLeadingEdge::Save(CSettingsFile& f, int index) const {
  const std::string s = SectionName(index);
  SaveShared(f, s);
  f.WriteInt(s, "TipoLE", TipoLE);
  f.WriteInt(s, "LARGE_CLIP", LARGE_CLIP);
  f.WriteDouble(s, "dxMM0", dxMM0);
  f.WriteDouble(s, "dxMM1", dxMM1);
}

// Call this again after changing a size, offset, type or station range, since the builders see
// only the results stored here.
int CLeadingEdge::PrepareEnds(const CPannelli& panels) {
  if (!IdsFromIndexes(panels)) return 0;
  const CCentina* ends[2] = {StationAt(panels, IndPannelloFrom, IndCentinaFrom),
                             StationAt(panels, IndPannelloTo, IndCentinaTo)};
  if (!ends[0] || !ends[1]) return 0;
  const auto type = static_cast<LeadingEdgeType>(TipoLE);
  // Share of the size between the nose and the placement point. A rod or strip is placed by its
  // centre, a stock by its rear face, and a notch by the centre of its diagonal square, so an 8 mm
  // notch sits 5.66 mm back.
  double factor = 0.5;
  if (type == LeadingEdgeType::Stock) factor = 1.0;
  if (type == LeadingEdgeType::VNotch) factor = kHalfDiagonal;
  // An unknown type still counts as resolved, but leaves angles, heights and placement points as
  // they were.
  if (TipoLE < 0 || TipoLE > 3) return 1;
  const double sizes[2] = {SizeMM0, SizeMM1};
  const double dx[2] = {dxMM0, dxMM1};
  double* angles[2] = {&Angle0, &Angle1};
  double* heights[2] = {&dyMM0, &dyMM1};
  const bool stock = type == LeadingEdgeType::Stock;
  for (int i = 0; i < 2; ++i) {
    const CPanelSection& section = ends[i]->Section;
    // The size is measured square to the leading edge, so along the chord it is divided by the
    // sweep cosine; dx is added afterwards, unscaled. An 8 mm stock with cosine 0.8 and dx = 1
    // gives x = 8 / 0.8 + 1 = 11.
    const double x = factor * sizes[i] / CosineOf(*ends[i]) + dx[i];
    double& angle = *angles[i];
    // A stock's position is given by distance and angle alone, so its height is cleared for all
    // placements.
    if (stock) *heights[i] = 0.0;
    switch (static_cast<LeadingEdgePlacement>(TipoPos)) {
      case LeadingEdgePlacement::ChordLine:
        angle = 0.0;
        PlacementPoint[i] = CPoint2D(x, 0.0);
        *heights[i] = 0.0;
        break;
      case LeadingEdgePlacement::MeanLine: {
        CPoint2D t;
        if (PointAtX(section.MeanLine, x, t)) {
          // This is the angle of the line from the section's origin to the point, not the slope of
          // the mean line there. A point at (10, 0.5) gives about 0.05 rad.
          angle = std::atan2(t.y, t.x);
          PlacementPoint[i] = t;
        } else {
          // Without a mean line point at x, the placement falls back to the chord line.
          angle = 0.0;
          PlacementPoint[i] = CPoint2D(x, 0.0);
        }
        if (!stock) {
          drawing::NormalizeIntoRange(angle, -std::numbers::pi, std::numbers::pi);
          // Folds the upper limit onto the lower one, so that a half turn has a single value, -pi.
          if (angle >= std::numbers::pi) angle -= 2 * std::numbers::pi;
          *heights[i] = PlacementPoint[i].y;
        }
        break;
      }
      case LeadingEdgePlacement::Free:
        // Here the angle is an input and is kept. A stock moves along the ray at that angle, while
        // the other types take x and their own height, and the angle only turns them.
        PlacementPoint[i] = stock ? CPoint2D(x * std::cos(angle), x * std::sin(angle)) : CPoint2D(x, *heights[i]);
        break;
      default: break;
    }
  }
  return 1;
}

int CLeadingEdge::Compute(CWingParts& project) {
  CPannelli& panels = project.Pannelli;
  if (!PrepareEnds(panels)) return 0;
  // The range has to lie within the panel list before the stations are walked.
  if (IndPannelloFrom < 0 || IndPannelloTo >= panels.GetSize()) return 0;
  const CCentina& first = *StationAt(panels, IndPannelloFrom, IndCentinaFrom);
  // Both ends use the same kind of span position, so their difference is the length over which the
  // end values are blended.
  const double span = StationAt(panels, IndPannelloTo, IndCentinaTo)->GetSpanPosition(false) -
                      first.GetSpanPosition(false);
  int result = 1;
  // Called for a station and one of its bay sides k, with t as the place along the span. At the
  // first station the blend should give the values with suffix 0, at the last those with suffix 1.
  ForEachStationSide(panels, first, [&](CPannello& panel, const CCentina& station, double t, int k) {
    const double w = Interpolate(span, t, SizeMM0, SizeMM1);
    const double theta = Interpolate(span, t, Angle0, Angle1);
    const CPoint2D point(Interpolate(span, t, PlacementPoint[0].x, PlacementPoint[1].x),
                         Interpolate(span, t, PlacementPoint[0].y, PlacementPoint[1].y));
    switch (static_cast<LeadingEdgeType>(TipoLE)) {
      case LeadingEdgeType::Stock: result = BuildStockPiece(panel, station, point, w, theta, k); break;
      case LeadingEdgeType::VNotch: result = BuildVNotchPiece(panel, station, point, w, theta, k); break;
      case LeadingEdgeType::Round: result = BuildRoundPiece(panel, station, point, w, theta, k); break;
      case LeadingEdgeType::Strip: result = BuildStripPiece(panel, station, point, w, theta, k); break;
      default: break;
    }
  });
  return result;
}

// The cut line runs through point at right angles to angle. In section coordinates the nose is
// near x = 0 and x grows towards the rear, so angle + pi points forward.
int CLeadingEdge::BuildStockPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point,
                                  double size, double angle, int side) {
  const CPanelSection& section = station.Section;
  const CQvxCurve& outline = section.SheetedOutline[side];
  // The nose in front of the cut line, from its upper crossing round to the lower one.
  CQvxCurve* ribPiece = &NewTagged(RibPieces, panel, station, side);
  if (!TrimOutlineBetweenRays(outline, *ribPiece, point, angle + std::numbers::pi / 2, angle - std::numbers::pi / 2, true)) {
    // Takes back the entry added above, so a failed trim leaves no empty piece in the list. The
    // null pointer then selects the rectangular edge piece further down.
    RibPieces.RemoveLast();
    ribPiece = nullptr;
  } else {
    TagEntityWithStation(*ribPiece, panel, station, side);  // the trim copied the outline's tags
  }
  CPoint2D u, v;
  // u is the lower crossing and v the upper one. Without both there is no cut line, and neither
  // edge section nor cutter is added.
  if (!RayHit(outline, point, angle - std::numbers::pi / 2, u) || !RayHit(outline, point, angle + std::numbers::pi / 2, v)) return 0;
  CQvxCurve& cut = NewTagged(CutLines, panel, station, side);
  MakePolyline(cut, {u, v});

  const CPoint2D forward = Dir(angle + std::numbers::pi);
  CQvxCurve& edge = NewTagged(EdgeSections, panel, station, side);
  if (ribPiece) {
    edge.CopyFrom(*ribPiece);
    TagEntityWithStation(edge, panel, station, side);
    // The trimmed nose is open along the cut line; adding the cut from u to v joins its ends. The
    // curve is changed directly, so the bounds have to be refreshed afterwards.
    drawing::AppendCurve(cut.GetCurve(), edge.GetCurve());
    edge.UpdateBounds();
  } else {
    // With no nose to copy, the piece is a rectangle as deep as the stock in front of the cut
    // line.
    MakePolyline(edge, {u, v, Add(v, forward, size), Add(u, forward, size), u});
  }

  // A full chord more than the stock's depth, so the cutter reaches well past the nose: size 8 on
  // a 200 mm chord gives 208 mm.
  const double reach = size + section.ChordMM;
  CQvxCurve& cutter = NewTagged(Cutters, panel, station, side);
  MakePolyline(cutter, {u, v, Add(v, forward, reach), Add(u, forward, reach), u});

  SetLineEntryPath(cutter, section.Outline, CPoint2D((u.x + v.x) / 2, (u.y + v.y) / 2), v, u);
  return 1;
}

// The square stands on its corner around point. n is the rear corner and bottom of the notch, k
// the front one, q1 the upper and q2 the lower; the stretch for sweep moves them along x only.
int CLeadingEdge::BuildVNotchPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point,
                                   double size, double angle, int side) {
  const CPanelSection& section = station.Section;
  const double c = CosineOf(station);
  const double g = size * kHalfDiagonal;
  const CPoint2D n = StretchAbout(Add(point, Dir(angle), g), point, c);
  const CPoint2D k = StretchAbout(Add(point, Dir(angle + std::numbers::pi), g), point, c);
  const CPoint2D q1 = StretchAbout(Add(point, Dir(angle + std::numbers::pi / 2), g), point, c);
  const CPoint2D q2 = StretchAbout(Add(point, Dir(angle - std::numbers::pi / 2), g), point, c);

  CQvxCurve* ribPiece = &NewTagged(RibPieces, panel, station, side);
  // The rays start at the notch's bottom and run 135 degrees either side of angle, along the two
  // rear sides of the square. At angle 0 they head forward and up, and forward and down.
  if (!TrimOutlineBetweenRays(section.SheetedOutline[side], *ribPiece, n, angle + 3 * std::numbers::pi / 4, angle - 3 * std::numbers::pi / 4,
                              true)) {
    RibPieces.RemoveLast();
    ribPiece = nullptr;
  } else {
    TagEntityWithStation(*ribPiece, panel, station, side);
  }
  CPoint2D start, end;
  // The V joins the ends of the trimmed nose through n, so it can be drawn only when the trim
  // succeeded.
  if (ribPiece && ribPiece->GetEndPoint(0, start) && ribPiece->GetEndPoint(1, end))
    MakePolyline(NewTagged(CutLines, panel, station, side), {end, n, start});

  MakePolyline(NewTagged(EdgeSections, panel, station, side), {q2, n, q1, k, q2});

  const double e = size + section.ChordMM;
  // Both rear sides of the square are lengthened by e. Together with a point far in front of the
  // nose they make a four-sided cutter that removes everything ahead of the V.
  const CPoint2D a1 = Add(n, Unit(n, q1), e), a2 = Add(n, Unit(n, q2), e);
  CQvxCurve& cutter = NewTagged(Cutters, panel, station, side);
  MakePolyline(cutter, {a2, n, a1, CPoint2D(-e, 0.0), a2});

  const double r = EntryReach(cutter, section.Outline, n);
  const CPoint2D f1 = Add(n, Unit(n, q1), r), f2 = Add(n, Unit(n, q2), r);
  CPointArray& path = cutter.Work().sourcePoints;
  path.RemoveAll();
  // The wire goes in along the upper side to the bottom of the notch, out along the lower side,
  // and returns the same way. n therefore appears twice, and the path ends where it began.
  for (const CPoint2D& q : {f1, n, f2, n, f1}) path.Add(q);
  return 1;
}

// The angle is ignored because the rod stays upright. Its section is an ellipse when the leading
// edge is swept: size 8 with cosine 0.8 gives radii of 5 along the chord and 4 in height.
int CLeadingEdge::BuildRoundPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point,
                                  double size, double /*angle*/, int side) {
  const double rx = (size / 2) / CosineOf(station), ry = size / 2;
  CQvxCurve& piece = NewTagged(RibPieces, panel, station, side);
  piece.MakeEllipse(point, rx, ry, 0.0);
  CQvxCurve& edge = NewTagged(EdgeSections, panel, station, side);
  edge.CopyFrom(piece);
  CQvxCurve& cutter = NewTagged(Cutters, panel, station, side);
  const int n = CurrentWingSettings().NumPuntiCutElemento;
  CPointArray path;
  const auto onEllipse = [&](double a) { return CPoint2D(point.x + rx * std::cos(a), point.y + ry * std::sin(a)); };
  if (LARGE_CLIP) {
    // The rear half of the rod, then straight forward past the nose.
    cutter.StartPolyline(onEllipse(-std::numbers::pi / 2));
    for (int i = 1; i <= kRoundArcChords; ++i) cutter.AddVertex(onEllipse(-std::numbers::pi / 2 + i * std::numbers::pi / kRoundArcChords));
    // Arcs are fitted before the straight sides are added, so only the half round takes part in
    // the fit.
    cutter.FitArcs(drawing::CurrentLinearTolerance());
    cutter.AddVertex(CPoint2D(-kRoundClipFrontMM, point.y + ry));
    cutter.AddVertex(CPoint2D(-kRoundClipFrontMM, point.y - ry));
    element_shapes::CloseWithSegment(cutter);
    // Half the points cover half the outline, both ends included: n = 20 gives 10 points, 20
    // degrees apart. The test for m > 1 avoids a division by zero.
    const int m = n / 2;
    for (int i = 0; i < m; ++i) path.Add(onEllipse(3 * std::numbers::pi / 2 + (m > 1 ? i * std::numbers::pi / (m - 1) : 0.0)));
    // The wire leaves forward in line with the rod's top and bottom.
    path.AddPoint(-ModoInOut.DistanzaMM, point.y + ry);
    path.AddPoint(-ModoInOut.DistanzaMM, point.y - ry);
  } else {
    cutter.CopyFrom(edge);
    // The first and last points coincide at the bottom, so n = 5 gives steps of 90 degrees and a
    // closed path.
    for (int i = 0; i < n; ++i) path.Add(onEllipse(3 * std::numbers::pi / 2 + (n > 1 ? i * 2 * std::numbers::pi / (n - 1) : 0.0)));
  }
  TagEntityWithStation(cutter, panel, station, side);
  cutter.Work().sourcePoints = path;
  return 1;
}

// size is the strip's width along angle and ThicknessMM its height. The corners run from lower
// rear over upper rear and upper front to lower front. With point (5, 0), angle 0, size 10 and
// thickness 2 they are (10, -1), (10, 1), (0, 1) and (0, -1) before stretching.
int CLeadingEdge::BuildStripPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point,
                                  double size, double angle, int side) {
  const CPanelSection& section = station.Section;
  const double c = CosineOf(station);
  const double h = ThicknessMM;
  const CPoint2D a0 = Add(Add(point, Dir(angle - std::numbers::pi / 2), h / 2), Dir(angle), size / 2);
  const CPoint2D b0 = Add(a0, Dir(angle + std::numbers::pi / 2), h);
  const CPoint2D c0 = Add(b0, Dir(angle + std::numbers::pi), size);
  const CPoint2D d0 = Add(c0, Dir(angle - std::numbers::pi / 2), h);
  const CPoint2D a = StretchAbout(a0, point, c), b = StretchAbout(b0, point, c);
  const CPoint2D cq = StretchAbout(c0, point, c), d = StretchAbout(d0, point, c);

  CQvxCurve& ribPiece = NewTagged(RibPieces, panel, station, side);
  // The trim works between the strip's upper side, b to cq, and its lower side, a to d.
  if (TrimOutlineBetweenSegments(section.SheetedOutline[side], ribPiece, b, cq, a, d, true))
    TagEntityWithStation(ribPiece, panel, station, side);
  else
    RibPieces.RemoveLast();

  MakePolyline(NewTagged(CutLines, panel, station, side), {a, b, cq, d, a});
  CQvxCurve& edge = NewTagged(EdgeSections, panel, station, side);
  MakePolyline(edge, {a, b, cq, d, a});
  CQvxCurve& cutter = NewTagged(Cutters, panel, station, side);
  if (LARGE_CLIP) {
    // The sides start at x = b.x, so at angle 0 this length carries them DistanzaMM past x = 0:
    // b.x = 10 and a distance of 20 give 30, ending at x = -20.
    const double j = b.x + ModoInOut.DistanzaMM;
    MakePolyline(cutter, {a, b, Add(b, Unit(b, cq), j), Add(a, Unit(a, d), j), a});
  } else {
    cutter.CopyFrom(edge);
    TagEntityWithStation(cutter, panel, station, side);
  }
  cutter.Work().sourcePoints.RemoveAll();
  return 1;
}

// Angle0 and Angle1 must already hold the values from PrepareEnds, because the kerf directions are
// taken from them.
int CLeadingEdge::CreateCuts(CWingParts& project, int elementIndex) {
  const auto type = static_cast<LeadingEdgeType>(TipoLE);
  const int segments = RoundSegments(std::max(SizeMM0, SizeMM1), drawing::CurrentLinearTolerance());
  return ForEachBay(project, [&](CBlocco& block, const BayShapes& bay) {
    const CQvxCurve* const* cutters = bay.cutters;
    const CQvxCurve* const* shapes = bay.shapes;
    // Checked before AddBayCut, so a bay lacking a shape or cutter at either end adds no cut to
    // the block.
    if (!cutters[0] || !cutters[1] || !shapes[0] || !shapes[1]) return;
    CTaglio* cut = AddBayCut(block, CutKind::LeadingEdge, project, elementIndex);
    bool made = true;
    switch (type) {
      case LeadingEdgeType::Stock:
        cut->MaxKerfMM = {0.0, 0.0};
        // The minus signs turn the shift forward, against the direction of angle. At angle 0 it is
        // half a kerf along -x and nothing in height.
        cut->kdxKerf = {-kLeadingStockKerfShare * std::cos(Angle0), -kLeadingStockKerfShare * std::cos(Angle1)};
        cut->kdyKerf = {-kLeadingStockKerfShare * std::sin(Angle0), -kLeadingStockKerfShare * std::sin(Angle1)};
        made = cut->SetSourceFromDivision(shapes[0], shapes[1], segments);
        break;
      case LeadingEdgeType::VNotch:
        cut->MaxKerfMM = {SizeMM0, SizeMM1};
        cut->kdxKerf = {-kNotchDirectionFactor * std::cos(Angle0), -kNotchDirectionFactor * std::cos(Angle1)};
        cut->kdyKerf = {-std::sin(Angle0), -std::sin(Angle1)};
        made = cut->SetSourceFromVertices(shapes[0], shapes[1]);
        break;
      case LeadingEdgeType::Round: {
        cut->MaxKerfMM = {SizeMM0, SizeMM1};
        CQvxCurve rods[2];
        // Both rods get the same number of chords from the same starting point, so their vertices
        // correspond from one end of the cut to the other.
        for (int e = 0; e < 2; ++e) RodPolyline(*shapes[e], segments, rods[e]);
        made = cut->SetSourceFromDivision(&rods[0], &rods[1], segments);
        break;
      }
      case LeadingEdgeType::Strip:
        cut->MaxKerfMM = {ThicknessMM, ThicknessMM};
        made = cut->SetSourceFromVertices(shapes[0], shapes[1]);
        break;
    }
    // The wire follows the cutters' entry and exit points; a strip's cutter
    // has none, so it goes round the strip itself.
    const CPointArray* paths[2] = {&cutters[0]->FindWork()->sourcePoints, &cutters[1]->FindWork()->sourcePoints};
    // This has to follow the switch, where the strip's source is set from its vertices.
    if (type == LeadingEdgeType::Strip) paths[0] = &cut->SourceVertices[0], paths[1] = &cut->SourceVertices[1];
    // The tests run left to right, so SetOutline is reached only with a valid source and at least
    // two points in each path. FinishBayCut is told the outcome either way.
    made = made && paths[0]->GetSize() >= 2 && paths[1]->GetSize() >= 2 && cut->SetOutline(paths[0], paths[1]);
    FinishBayCut(block, *cut, made);
  });
}

CEdgeElement::CentreSection CLeadingEdge::CentreSectionStyle() const {
  CentreSection style;
  if (TipoLE == static_cast<int>(LeadingEdgeType::VNotch)) {
    style.only = true;
    style.suffix = platform::LoadText(platform::text_id::kUnsanded);
  }
  style.region = TipoLE == static_cast<int>(LeadingEdgeType::Round);
  return style;
}

// Falls back to pi for a strip, an empty panel list or a leading edge curve without a usable end
// tangent. dx and dy serve only for that last test; the result comes from the curve's end
// direction.
double CLeadingEdge::ExtensionPlanAngle(const CWingParts& project) const {
  if (TipoLE == static_cast<int>(LeadingEdgeType::Strip) || project.Pannelli.GetSize() == 0) return std::numbers::pi;
  const CQvxCurve& le = project.Pannelli.items.front()->CurvaLE;
  double dx = 0.0, dy = 0.0;
  if (!le.GetCurve() || !le.GetEndTangent(1, dx, dy)) return std::numbers::pi;
  return le.GetEndDirection(1);
}

namespace {
double LeadingEdgePlace(const CCentina& station, const CRectD& box) {
  // Plan y decreases towards the rear while section x increases, hence the subtraction. PuntoLE.y
  // = 100 and a box from 0 to 8 place the piece's centre at 96.
  return station.PuntoLE.y - (box.left + box.right) / 2.0;
}
}  // namespace

// Length and volume come from the same loft measurement with the same placing function, so they
// describe the same run of pieces.
double CLeadingEdge::ComputeVolume(const CWingParts& project) const {
  return MeasureLoft(project, LeadingEdgePlace).volume;
}

double CLeadingEdge::ComputeLength(const CWingParts& project) const {
  return MeasureLoft(project, LeadingEdgePlace).length;
}

int ApplyLE(CPanelSection& section, const CLeadingEdges& list, int panelId, int stationId) {
  // The lists have to be filled first, because the section's own step works on what they hold.
  CollectEdgeShapes(list.items, panelId, stationId, section.LEPieces, section.LECuts);
  return section.ApplyLE();
}

int CLeadingEdges::ApplyAll(bool showProgress) {
  // The entries are matched by position, so their order must follow the fields of EdgeKindStage.
  const EdgeKindStage stage{&CPanelSection::LEPieces,        &CPanelSection::LECuts,  &CPanelSection::LEOutline,
                            &CPanelSection::TiltedLEOutline, &CPanelSection::ApplyLE, &CPanelSection::MergeLE,
                            CutKind::LeadingEdge,            platform::text_id::kApplyingLeadingEdges};
  return ApplyAllStages(stage, showProgress);
}
