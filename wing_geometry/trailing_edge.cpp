/*
 * Turns the settings of a trailing edge, either a solid stock or a thin strip let into the tail,
 * into shapes at each station of a span range and then into cuts in the foam blocks. Compute first
 * has PrepareEnds place the edge at the two end stations, then interpolates point, size and
 * direction for every station side between them and stores a rib piece, cut line, edge section and
 * cutter, tagged with the station. CreateCuts pairs those stored shapes bay by bay, so it depends
 * on an earlier Compute. ApplyTE hands the tagged pieces and cuts to a section, and ApplyAll runs
 * the stages over the whole list.
 */
#include "wing_geometry/trailing_edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/entity_list_operations.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/section_pickers.h"
#include "wing/station.h"
#include "wing/stored_ids.h"
#include "wing/wing_panel.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/shape_helpers.h"
#include "wing_geometry/wing_parts.h"

namespace {

using namespace element_shapes;

// Below this a cosine counts as zero and is replaced by 1, so that no width is divided by almost
// nothing.
constexpr double kTinyValue = 1e-7;
// The stock's piece is handed to its cuts as this many points along it.
constexpr int kStockShapePoints = 200;
// A stock's cut takes no kerf of its own: the wire runs this share of the
// kerf behind the cut line, so its kerf just reaches the line.
constexpr double kTrailingStockKerfShare = 0.5;

}  // namespace

// ---- CTrailingEdge -------------------------------------------------------------

CTrailingEdge::CTrailingEdge() = default;

void CTrailingEdge::CopyFrom(const CTrailingEdge& o) {
  CopyShared(o);
  TipoTE = o.TipoTE;
  ModoSize = o.ModoSize;
  // These values come from PrepareEnds and are not written by Save. Copying them gives the copy
  // the same ends without a new computation.
  for (int i = 0; i < 2; ++i) {
    EdgeDirection[i] = o.EdgeDirection[i];
    endAngle_[i] = o.endAngle_[i];
    endHeight_[i] = o.endHeight_[i];
  }
}

std::string CTrailingEdge::SectionName(int index) { return platform::text::StrFormat("TE_#%i", index); }

void CTrailingEdge::Load(CSettingsFile& f, int index) {
  const std::string s = SectionName(index);
  LoadShared(f, s);
  // The field's present value is passed as the default, so a key absent from the file leaves it
  // unchanged.
  TipoTE = f.GetInt(s, "TipoTE", TipoTE);
  ModoSize = f.GetInt(s, "ModoSize", ModoSize);
}

void CTrailingEdge::Save(CSettingsFile& f, int index) const {
  const std::string s = SectionName(index);
  SaveShared(f, s);
  f.WriteInt(s, "TipoTE", TipoTE);
  f.WriteInt(s, "ModoSize", ModoSize);
}

// Returns 0 when the range does not resolve to two stations or when an end has no sheeted outline
// region. That can happen at the second end, after the first has been filled in, so the results
// count only when 1 is returned.
int CTrailingEdge::PrepareEnds(const CPannelli& panels) {
  if (!IdsFromIndexes(panels)) return 0;
  const CCentina* ends[2] = {StationAt(panels, IndPannelloFrom, IndCentinaFrom),
                             StationAt(panels, IndPannelloTo, IndCentinaTo)};
  const double sizes[2] = {SizeMM0, SizeMM1};
  const double storedAngle[2] = {Angle0, Angle1};
  const double storedHeight[2] = {dyMM0, dyMM1};
  for (int i = 0; i < 2; ++i) {
    if (!ends[i]) return 0;
    const CPanelSection& section = ends[i]->Section;
    // The sides that face into the range.
    const CQvxCurve& outline = section.SheetedOutline[i == 0 ? 1 : 0];
    if (outline.GetKind() != drawing::kKindRegion) return 0;
    const double right = outline.GetExtents().right;
    // The width is taken from the full chord or from where the sheeted outline really ends: with a
    // chord of 200, an outline ending at 198 and a width of 30, the edge starts at 170 or at 168.
    const double reference = ModoSize == static_cast<int>(TrailingEdgeSizeMode::FromChord) ? section.ChordMM : right;
    // The width is perpendicular to the trailing-edge line: along the chord
    // it grows with the line's sweep.
    const double c = std::abs(ends[i]->CosTE) > kTinyValue ? ends[i]->CosTE : 1.0;
    // A width of 30 with a cosine of 0.96 takes 31.25 along the chord, so a chord of 200 gives x =
    // 168.75.
    const double x = reference - sizes[i] / c;

    // Directions point from the tail towards the nose. As x grows from the nose to the tail, pi is
    // straight forward.
    const auto onChordLine = [&] {
      endAngle_[i] = 0.0;
      EdgeDirection[i] = std::numbers::pi;
      PlacementPoint[i] = CPoint2D(x, 0.0);
    };
    const auto onMeanLine = [&] {
      // Preset to the end of the chord in case the mean line has no point at the outline's right
      // end. Without a point at x there is no direction to take, and the chord line is used
      // instead.
      CPoint2D t0(section.ChordMM, 0.0), t1;
      PointAtX(section.MeanLine, right, t0);
      if (!PointAtX(section.MeanLine, x, t1)) return onChordLine();
      double d = std::atan2(t1.y - t0.y, t1.x - t0.x);
      drawing::NormalizeIntoRange(d, 0.0, 2.0 * std::numbers::pi);
      EdgeDirection[i] = d;
      endAngle_[i] = std::numbers::pi - d;
      PlacementPoint[i] = t1;
    };
    const bool stock = TipoTE == static_cast<int>(TrailingEdgeType::Stock);
    // Any other type leaves this end's values as they were, and the function still returns 1.
    if (!stock && TipoTE != static_cast<int>(TrailingEdgeType::Strip)) continue;
    endHeight_[i] = stock ? 0.0 : storedHeight[i];
    switch (static_cast<TrailingEdgePlacement>(TipoPos)) {
      case TrailingEdgePlacement::ChordLine:
        onChordLine();
        endHeight_[i] = 0.0;
        break;
      case TrailingEdgePlacement::MeanLine:
        onMeanLine();
        if (!stock) endHeight_[i] = PlacementPoint[i].y;
        break;
      case TrailingEdgePlacement::Free:
        endAngle_[i] = storedAngle[i];
        EdgeDirection[i] = std::numbers::pi - storedAngle[i];
        // A stock has height 0 here, so free placement gives it a point on the chord line and only
        // its angle is free. A strip takes both height and angle from the settings.
        PlacementPoint[i] = CPoint2D(x, endHeight_[i]);
        break;
      default: break;
    }
  }
  return 1;
}

int CTrailingEdge::Compute(CWingParts& project) {
  CPannelli& panels = project.Pannelli;
  if (!PrepareEnds(panels)) return 0;
  if (IndPannelloFrom < 0 || IndPannelloTo >= panels.GetSize()) return 0;
  const CCentina* first = StationAt(panels, IndPannelloFrom, IndCentinaFrom);
  const CCentina* last = StationAt(panels, IndPannelloTo, IndCentinaTo);
  const double s0 = first->GetSpanPosition(false);
  const double span = last->GetSpanPosition(false) - s0;
  // Depth is measured forward from the trailing edge, so that each station can apply it to its own
  // chord. With a depth of 30 at both ends, a station of chord 175 gets its point at 145, whatever
  // the taper.
  const double depth[2] = {first->Section.ChordMM - PlacementPoint[0].x, last->Section.ChordMM - PlacementPoint[1].x};
  const bool stock = TipoTE == static_cast<int>(TrailingEdgeType::Stock);
  const bool strip = TipoTE == static_cast<int>(TrailingEdgeType::Strip);
  int result = 1;
  bool warned = false;
  ForEachStationSide(panels, *first, [&](CPannello& panel, const CCentina& station, double t, int k) {
    const double w = Interpolate(span, t, SizeMM0, SizeMM1);
    const double theta = Interpolate(span, t, EdgeDirection[0], EdgeDirection[1]);
    const CPoint2D point(station.Section.ChordMM - Interpolate(span, t, depth[0], depth[1]),
                         Interpolate(span, t, PlacementPoint[0].y, PlacementPoint[1].y));
    if (stock) {
      result = BuildStockPiece(panel, station, point, w, theta, k);
      // Shown once per computation, however many stations fail. Placement on the mean line fails
      // without a message.
      if (!result && TipoPos != static_cast<int>(TrailingEdgePlacement::MeanLine) && !warned) {
        platform::ShowError(platform::LoadText(platform::text_id::kTEPlacementOutsideRib));
        warned = true;
      }
    } else if (strip) {
      result = BuildStripPiece(panel, station, point, w, theta, k);
    }
  });
  return result;
}

int CTrailingEdge::BuildStockPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point,
                                   double size, double direction, int side) {
  const CPanelSection& section = station.Section;
  const CQvxCurve& outline = section.SheetedOutline[side];
  // With the direction at pi, up is pi / 2 and down is 3 * pi / 2, so the cut line stands square
  // to the edge's direction and tilts with it.
  const double up = direction - std::numbers::pi / 2, down = direction + std::numbers::pi / 2;

  // The outline behind the cut line, turned to run from the lower crossing
  // round the tail to the upper one, so that the cut line closes it
  // anticlockwise.
  CQvxCurve* ribPiece = &NewTagged(RibPieces, panel, station, side);
  if (!TrimOutlineBetweenRays(outline, *ribPiece, point, up, down, false) || !ribPiece->ReverseEntity()) {
    // The piece was appended before the trim was tried, so a failed one must leave the list again.
    // The null pointer then selects the plain box below as the edge section.
    RibPieces.RemoveLast();
    ribPiece = nullptr;
  } else {
    TagEntityWithStation(*ribPiece, panel, station, side);  // the trim copied the outline's tags
  }
  CPoint2D u, v;
  if (!RayHit(outline, point, up, u) || !RayHit(outline, point, down, v)) return 0;
  CQvxCurve& cut = NewTagged(CutLines, panel, station, side);
  MakePolyline(cut, {u, v});

  CQvxCurve& edge = NewTagged(EdgeSections, panel, station, side);
  if (ribPiece) {
    edge.CopyFrom(*ribPiece);
    TagEntityWithStation(edge, panel, station, side);
    // The rib piece ends at the upper crossing, where the cut line from u to v starts, so
    // appending the line closes the loop. The curve is changed beneath the entity, which is why
    // its bounds are updated afterwards.
    drawing::AppendCurve(cut.GetCurve(), edge.GetCurve());
    edge.UpdateBounds();
  } else {
    const CPoint2D back = Dir(direction + std::numbers::pi);
    // Without a trimmed tail the edge is a box of the nominal size behind the cut: crossings at x
    // = 170 and a size of 30 put its back at 200.
    MakePolyline(edge, {u, v, Add(v, back, size), Add(u, back, size), u});
  }

  CPoint2D ua, va;
  if (!RayHit(section.Outline, point, up, ua) || !RayHit(section.Outline, point, down, va)) return 0;
  // Far enough beyond the airfoil on both sides to cover all behind the cut.
  const double c = section.ChordMM;
  // Each corner is carried a full chord across to the other side. With a chord of 200 and
  // crossings at heights 5 and -4, u1 lands at -195 and v1 at 196, so u1 is the lower corner and
  // v1 the upper. The entry path below relies on this order.
  const CPoint2D u1 = Add(ua, Dir(down), c), v1 = Add(va, Dir(up), c);
  // The cutter's back lies well behind the tail: from a cut at x = 170 with a size of 30 and a
  // chord of 200 it reaches 400.
  const double reach = size + c;
  const CPoint2D back = Dir(direction + std::numbers::pi);
  const CPoint2D v2 = Add(v1, back, reach), u2 = Add(u1, back, reach);
  CQvxCurve& cutter = NewTagged(Cutters, panel, station, side);
  MakePolyline(cutter, {u1, v1, v2, u2, u1});

  // The wire's way in and out: along the cut line, out past the airfoil by
  // the entry distance.
  SetLineEntryPath(cutter, section.Outline, CPoint2D((u1.x + v1.x) / 2, (u1.y + v1.y) / 2), v1, u1);
  return 1;
}

int CTrailingEdge::BuildStripPiece(const CPannello& panel, const CCentina& station, const CPoint2D& point,
                                   double size, double direction, int side) {
  const CPanelSection& section = station.Section;
  const double h = ThicknessMM;
  const double cosine = std::abs(station.CosTE) > kTinyValue ? station.CosTE : 1.0;
  // The rectangle is centred on the point's height and runs back from it. For the point (170, 0),
  // thickness 4, size 30 and direction pi, a is (170, -2), b (200, -2), cq (200, 2) and d (170,
  // 2).
  CPoint2D a = Add(point, Dir(direction + std::numbers::pi / 2), h / 2);
  CPoint2D b = Add(a, Dir(direction + std::numbers::pi), size);
  CPoint2D cq = Add(b, Dir(direction - std::numbers::pi / 2), h);
  CPoint2D d = Add(cq, Dir(direction), size);
  // Only x is stretched about the point, because the size is measured square to the trailing-edge
  // line while the section lies along the chord. A cosine of 0.96 turns 30 into 31.25, and the
  // heights stay.
  for (CPoint2D* q : {&a, &b, &cq, &d}) q->x = LerpTo(q->x, point.x, 1.0 / cosine);

  // The tail between the strip's long edges: from the upper edge's crossing
  // round the tail to the lower one.
  CQvxCurve& ribPiece = NewTagged(RibPieces, panel, station, side);
  if (TrimOutlineBetweenSegments(section.SheetedOutline[side], ribPiece, cq, d, b, a, false))
    TagEntityWithStation(ribPiece, panel, station, side);
  else
    RibPieces.RemoveLast();

  MakePolyline(NewTagged(CutLines, panel, station, side), {b, cq, d, a, b});
  MakePolyline(NewTagged(EdgeSections, panel, station, side), {b, cq, d, a, b});

  // The slot must be open at the tail, so its long sides run from the front corners past the
  // trailing edge by the entry distance. With a chord of 200, d at 170 and a distance of 10, the
  // reach is 40.
  const double reach = section.ChordMM - d.x + ModoInOut.DistanzaMM;
  const CPoint2D start = Add(a, Unit(a, b), reach);
  CQvxCurve& cutter = NewTagged(Cutters, panel, station, side);
  MakePolyline(cutter, {start, Add(d, Unit(d, cq), reach), d, a, start});
  // CreateCuts builds a strip's outline from vertices and reads these points only for a stock.
  cutter.Work().sourcePoints.RemoveAll();
  return 1;
}

int CTrailingEdge::CreateCuts(CWingParts& project, int elementIndex) {
  const bool stock = TipoTE == static_cast<int>(TrailingEdgeType::Stock);
  return ForEachBay(project, [&](CBlocco& block, const BayShapes& bay) {
    const CQvxCurve* const* cutters = bay.cutters;
    const CQvxCurve* const* shapes = bay.shapes;
    // A bay needs a cutter at both ends. Where one is absent, no cut is added to the block.
    if (!cutters[0] || !cutters[1]) return;
    CTaglio* cut = AddBayCut(block, CutKind::TrailingEdge, project, elementIndex);
    // A stock is cut along one line: no kerf fits; a strip's slot takes at
    // most the strip's thickness.
    const double limit = stock ? 0.0 : ThicknessMM;
    cut->MaxKerfMM = {limit, limit};
    bool made;
    if (stock) {
      // Towards the tail, away from the core the stock is glued to.
      for (int e = 0; e < 2; ++e) {
        // The edge direction points to the nose, and the minus sign turns the shift to the tail: a
        // direction of pi gives 0.5 in x and 0 in y.
        cut->kdxKerf[static_cast<size_t>(e)] = -kTrailingStockKerfShare * std::cos(EdgeDirection[e]);
        cut->kdyKerf[static_cast<size_t>(e)] = -kTrailingStockKerfShare * std::sin(EdgeDirection[e]);
      }
      made = cut->SetSourceFromDivision(shapes[0], shapes[1], kStockShapePoints) &&
             cut->SetOutline(&cutters[0]->FindWork()->sourcePoints, &cutters[1]->FindWork()->sourcePoints);
    } else {
      // Both shapes must exist and give their vertices before the outline is set, since the
      // outline is made from those source vertices. The and-chain keeps this order.
      made = shapes[0] && shapes[1] && cut->SetSourceFromVertices(shapes[0], shapes[1]) &&
             cut->SetOutline(&cut->SourceVertices[0], &cut->SourceVertices[1]);
      // A strip is described by its corners alone, where a stock's shape is divided into many
      // points.
      cut->SourcePoints = cut->SourceVertices;
    }
    FinishBayCut(block, *cut, made);
  });
}

// A strip gets pi, straight along the negative axis. Otherwise the first panel's trailing-edge
// line decides, by its direction at its start, and pi is the fallback when there is no panel,
// curve or tangent.
double CTrailingEdge::ExtensionPlanAngle(const CWingParts& project) const {
  if (TipoTE == static_cast<int>(TrailingEdgeType::Strip) || project.Pannelli.GetSize() == 0) return std::numbers::pi;
  const CQvxCurve& te = project.Pannelli.items.front()->CurvaTE;
  double dx = 0.0, dy = 0.0;
  if (!te.GetCurve() || !te.GetEndTangent(0, dx, dy)) return std::numbers::pi;
  return te.GetEndDirection(0);
}

double CTrailingEdge::ComputeVolume(const CWingParts& project) const {
  return MeasureLoft(project, [](const CCentina& station, const CRectD& box) {
           return (box.top + box.bottom) / 2.0 + station.PuntoTE.y;
         }).volume;
}

// ---- the section's trailing-edge step ------------------------------------------------

int ApplyTE(CPanelSection& section, const CTrailingEdges& list, int panelId, int stationId) {
  // The ids select the shapes of this one station, which is why the builders tag a trimmed or
  // copied piece anew: with the tags of its source it could be missed here.
  CollectEdgeShapes(list.items, panelId, stationId, section.TEPieces, section.TECuts);
  return section.ApplyTE();
}

// ---- CTrailingEdges ------------------------------------------------------------------

int CTrailingEdges::ApplyAll(bool showProgress) {
  // Names the section's members and steps for trailing edges, so that the shared stage runner can
  // work on them without knowing the kind of edge.
  const EdgeKindStage stage{&CPanelSection::TEPieces,     &CPanelSection::TECuts,  &CPanelSection::TEOutline,
                            &CPanelSection::TiltedTEOutline, &CPanelSection::ApplyTE, &CPanelSection::MergeTE,
                            CutKind::TrailingEdge,        platform::text_id::kApplyingTrailingEdges};
  return ApplyAllStages(stage, showProgress);
}
