/*
 * Turns sheeting settings into curves on the ribs, into the bands and pieces the sections take
 * from them, and into preview meshes. ApplyAll is the driver: it clears old results, lets each
 * sheeting compute its curves, then applies all sheetings to every station, and afterwards updates
 * the foam blocks and the sheeting parts. The curves carry panel, station and side tags, and later
 * steps find them again by these keys. Side 1 of a station faces the next station and side 0 the
 * previous one, so a bay is described by side 1 of its first station and side 0 of its second.
 */
#include "wing_geometry/sheeting.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/entity_list_operations.h"
#include "drawing/entity_transforms.h"
#include "drawing/entity_trim.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "preview3d/entity_extrusion.h"
#include "preview3d/preview_model.h"
#include "wing/panel_section.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_tip_placement.h"
#include "wing_geometry/shape_helpers.h"
#include "wing_geometry/wing_parts.h"

namespace {

constexpr int kSheetingFillColour = 4;
// How far a band reaches beyond the surface, so that its outer edge lies clear of the rib outline.
constexpr double kBandOutsideMM = 5.0;
// Crossings of the inner curves this close to the nose belong to the nose, not the trailing edge.
constexpr double kNoseThirdOfChord = 1.0 / 3.0;
// Station keys order the stations of all panels along the wing.
constexpr int kStationKeyFactor = 65535;

// Null when the list has no curve with these keys, which callers take as a side that is not
// covered.
CQvxCurve* Tagged(const CQvxCurves& list, const CPannello& panel, const CCentina& station, int side) {
  return drawing::FindByKeys(list, panel.Id, station.Id, side);
}

CQvxCurve& AddTaggedCopy(CQvxCurves& list, const CQvxCurve& source, const CPannello& panel, const CCentina& station,
                         int side) {
  CQvxCurve& e = *list.AddNew(nullptr);
  e.CopyFrom(source);
  // Tagged after the copy, so the entity ends up with this station's keys whatever the source
  // carried.
  TagEntityWithStation(e, panel, station, side);
  return e;
}

// Crossings of a with b behind the front third of the chord.
CPointArray RearCrossings(const CQvxCurve& a, const CQvxCurve& b, double chord) {
  CPointArray hits, kept;
  a.Intersect(b, hits, false);
  // With a chord of 240, hits at x below 80 are dropped. The kept ones stay in the order in which
  // Intersect reported them.
  for (int i = 0; i < hits.GetSize(); ++i)
    if (hits[i].x >= chord * kNoseThirdOfChord) kept.Add(hits[i]);
  return kept;
}

// Cuts the curve at the spot nearest to the point and keeps the part before it. What "before"
// means depends on the curve's direction, so callers orient the curve first where that matters.
bool KeepTo(CQvxCurve& e, const CPoint2D& at) {
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  return e.NearestPoint(at, segment, foot, p) && drawing::KeepToPoint(e, p.span, p.t);
}

// The counterpart of KeepTo: the part after the point remains.
bool KeepFrom(CQvxCurve& e, const CPoint2D& at) {
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  return e.NearestPoint(at, segment, foot, p) && drawing::KeepFromPoint(e, p.span, p.t);
}

// The region closed by two curves; loops are cut away when the first try fails.
bool RegionBetween(CQvxCurve& target, const CQvxCurve& first, const CQvxCurve& second) {
  // All work is done on local copies, and target is written only at the end, so a failure leaves
  // it unchanged. The second curve should run back from where the first one ends, otherwise the
  // joined outline crosses itself.
  CQvxCurve joined(-1);
  joined.CopyFrom(first);
  if (!joined.ConvertToPolyline() || !second.GetCurve()) return false;
  CQvxCurve tail(-1);
  tail.CopyFrom(second);
  tail.ConvertToPolyline();
  if (!drawing::AppendCurve(tail.GetCurve(), joined.GetCurve())) return false;
  // The append went straight to the underlying curve, so the entity has to refresh its bounds
  // itself.
  joined.UpdateBounds();
  element_shapes::CloseWithSegment(joined);
  CQvxCurve made(-1);
  if (!made.MakeRegion(joined, false, false, 0)) {
    joined.RemoveSelfLoops();
    if (!made.MakeRegion(joined, false, false, 0)) return false;
  }
  made.SetRegionFillColor(kSheetingFillColour);
  target.CopyFrom(made);
  return true;
}

// The band a sheeting of thickness t takes from the rib along one surface.
bool BuildSheetingBand(CQvxCurve& band, const CQvxCurve& surface, double t, bool upper) {
  band.Reset(false, false);
  // No thickness leaves an empty band and is a success, so uncovered sides do not spoil the
  // overall result.
  if (t < 1e-7) return true;
  CQvxCurve inner(-1), outer(-1);
  // The sign turns with the surface: for t = 2 the upper curve is offset by 2 inwards and -5
  // outwards, the lower one by -2 and 5, which makes a band 7 mm wide in both cases.
  if (!CElementGeometry::OffsetPolylineLongest(surface, inner, upper ? t : -t) ||
      !CElementGeometry::OffsetPolylineLongest(surface, outer, upper ? -kBandOutsideMM : kBandOutsideMM))
    return false;
  // Reversed so that the region runs out along the inner curve and back along the outer one. The
  // outer curve's rear end is now its start, hence the false; both curves are run past the
  // trailing edge so that the band covers it entirely.
  outer.ReverseEntity();
  outer.Lengthen(CCopertura::kTrailingEdgeRunMM, false);
  inner.Lengthen(CCopertura::kTrailingEdgeRunMM, true);
  if (!RegionBetween(band, inner, outer)) {
    band.Reset(false, false);
    return false;
  }
  return true;
}

// Panel 1, station 2 gives 65537, above any station of panel 0. The order holds as long as a panel
// has fewer than 65535 stations.
int StationKey(int panelIndex, int stationIndex) { return panelIndex * kStationKeyFactor + stationIndex; }

}  // namespace

CCopertura::CCopertura() { Nome = platform::LoadText(platform::text_id::kUnnamed); }

std::string CCopertura::SectionName(int index) { return platform::text::StrFormat("Copertura_#%i", index); }

// Each current value is passed as the default, so a key absent from the file leaves the member as
// it was. The two-element settings use the index as a suffix, as in ToleranceMM_0 and
// ToleranceMM_1.
void CCopertura::LoadKeys(CSettingsFile& f, const std::string& s, LoadProblems& problems) {
  ReadFiniteDouble(f, s, "SpessoreMM", SpessoreMM, problems);
  APPLICA_SOPRA = f.GetInt(s, "APPLICA_SOPRA", APPLICA_SOPRA);
  APPLICA_SOTTO = f.GetInt(s, "APPLICA_SOTTO", APPLICA_SOTTO);
  COPERTURA_SOTTILE = f.GetInt(s, "COPERTURA_SOTTILE", COPERTURA_SOTTILE);
  for (int k = 0; k < 2; ++k) {
    const std::string n = std::to_string(k);
    ABILITATO[k] = f.GetInt(s, "ABILITATO_" + n, ABILITATO[k]);
    ReadFiniteDouble(f, s, "ToleranceMM_" + n, ToleranceMM[k], problems);
    APPLICA_SBECCHI_SOLO_CENTINE[k] = f.GetInt(s, "APPLICA_SBECCHI_SOLO_CENTINE_" + n, APPLICA_SBECCHI_SOLO_CENTINE[k]);
    f.GetString(ArrayForcedSplit[k], s, "ArrayForcedSplit_" + n, ArrayForcedSplit[k]);
    NumPuntiInterpolazione[k] = f.GetInt(s, "NumPuntiInterpolazione_" + n, NumPuntiInterpolazione[k]);
    ReadFiniteDouble(f, s, "ArcToleranceMM_" + n, ArcToleranceMM[k], problems);
  }
  Material.Load(f, 0, s);
}

void CCopertura::SaveKeys(CSettingsFile& f, const std::string& s) const {
  // Written twice under two names; only "SpessoreMM" is read back.
  f.WriteDouble(s, "ProfonditaMM", SpessoreMM);
  f.WriteDouble(s, "SpessoreMM", SpessoreMM);
  f.WriteInt(s, "APPLICA_SOPRA", APPLICA_SOPRA);
  f.WriteInt(s, "APPLICA_SOTTO", APPLICA_SOTTO);
  f.WriteInt(s, "COPERTURA_SOTTILE", COPERTURA_SOTTILE);
  for (int k = 0; k < 2; ++k) {
    const std::string n = std::to_string(k);
    f.WriteInt(s, "ABILITATO_" + n, ABILITATO[k]);
    f.WriteDouble(s, "ToleranceMM_" + n, ToleranceMM[k]);
    f.WriteInt(s, "APPLICA_SBECCHI_SOLO_CENTINE_" + n, APPLICA_SBECCHI_SOLO_CENTINE[k]);
    f.WriteString(s, "ArrayForcedSplit_" + n, ArrayForcedSplit[k]);
    f.WriteInt(s, "NumPuntiInterpolazione_" + n, NumPuntiInterpolazione[k]);
    f.WriteDouble(s, "ArcToleranceMM_" + n, ArcToleranceMM[k]);
  }
  Material.Save(f, 0, s);
}

// Drops the computed curves and part drawings only; the settings they come from stay.
void CCopertura::ClearCurves() {
  for (CQvxCurves* c : {&UpperSurfaces, &UpperOuterCurves, &UpperFarOffsets, &UpperInnerOffsets, &UpperInnerOutlines,
                        &LowerSurfaces, &LowerOuterCurves, &LowerFarOffsets, &LowerInnerOffsets, &LowerInnerOutlines,
                        &PartDrawings[0], &PartDrawings[1]})
    c->RemoveAll();
}

void CCopertura::CopyFrom(const CCopertura& o) {
  // Without this check the RemoveAll below would empty the source as well.
  if (this == &o) return;
  static_cast<CStoredElement&>(*this) = static_cast<const CStoredElement&>(o);
  SpessoreMM = o.SpessoreMM;
  APPLICA_SOPRA = o.APPLICA_SOPRA;
  APPLICA_SOTTO = o.APPLICA_SOTTO;
  COPERTURA_SOTTILE = o.COPERTURA_SOTTILE;
  for (int k = 0; k < 2; ++k) {
    ABILITATO[k] = o.ABILITATO[k];
    ToleranceMM[k] = o.ToleranceMM[k];
    APPLICA_SBECCHI_SOLO_CENTINE[k] = o.APPLICA_SBECCHI_SOLO_CENTINE[k];
    ArrayForcedSplit[k] = o.ArrayForcedSplit[k];
    NumPuntiInterpolazione[k] = o.NumPuntiInterpolazione[k];
    ArcToleranceMM[k] = o.ArcToleranceMM[k];
  }
  Material.CopyFrom(o.Material);
  // The two arrays are paired by index, so a list added to one must be added to the other at the
  // same place.
  const CQvxCurves* from[] = {&o.UpperSurfaces, &o.UpperOuterCurves, &o.UpperFarOffsets, &o.UpperInnerOffsets,
                              &o.UpperInnerOutlines, &o.LowerSurfaces, &o.LowerOuterCurves, &o.LowerFarOffsets,
                              &o.LowerInnerOffsets, &o.LowerInnerOutlines, &o.PartDrawings[0], &o.PartDrawings[1]};
  CQvxCurves* to[] = {&UpperSurfaces, &UpperOuterCurves, &UpperFarOffsets, &UpperInnerOffsets, &UpperInnerOutlines,
                      &LowerSurfaces, &LowerOuterCurves, &LowerFarOffsets, &LowerInnerOffsets, &LowerInnerOutlines,
                      &PartDrawings[0], &PartDrawings[1]};
  for (size_t i = 0; i < std::size(to); ++i) {
    to[i]->RemoveAll();
    for (int k = 0; k < from[i]->GetCount(); ++k) to[i]->AddCopy(*from[i]->GetAt(k), nullptr, -999);
  }
}

int CCopertura::Prepare(const CPannelli& panels) {
  if (!ValidateRange(&panels)) return 0;
  // The order matters: the minimum is applied first, then COPERTURA_SOTTILE sets the thickness to
  // exactly 0, which the minimum would otherwise raise again. The member itself is changed, so
  // later steps see the adjusted value.
  SpessoreMM = std::max(SpessoreMM, kMinThicknessMM);
  if (COPERTURA_SOTTILE) SpessoreMM = 0.0;
  return 1;
}

// Walks the stations of the range, builds the curves of each side, then orients and lengthens them
// in a final pass. It adds to the lists without clearing them, so ClearCurves has to come first,
// as ApplyAll does.
int CCopertura::Compute(CWingParts& project) {
  const CPannelli& panels = project.Pannelli;
  if (!Prepare(panels)) return 0;
  if (IndPannelloFrom >= panels.GetSize() || IndPannelloTo >= panels.GetSize()) return 0;
  for (int p = IndPannelloFrom; p <= IndPannelloTo; ++p) {
    const CPannello& panel = *panels.items[static_cast<size_t>(p)];
    // Only the end panels of the range are limited: from panel 0 station 2 to panel 1 station 3,
    // panel 0 runs from 2 to its last station and panel 1 from 0 to 3.
    const int first = p == IndPannelloFrom ? IndCentinaFrom : 0;
    const int last = p == IndPannelloTo ? IndCentinaTo : panel.Centine.GetSize() - 1;
    for (int j = first; j <= last && j < panel.Centine.GetSize(); ++j) {
      const CCentina& station = *panel.Centine.items[static_cast<size_t>(j)];
      // The end stations get only the side that faces into the range. For stations 2 to 4, station
      // 2 gets side 1, station 3 both and station 4 side 0.
      if (j < last) ComputeSide(panel, station, 1);
      if (j > first) ComputeSide(panel, station, 0);
    }
  }
  // Outer curves and inner ones are given opposite directions, so that RegionBetween can go out
  // along one and back along the other. The calls stand before && ok so that every list is
  // oriented even after a failure.
  bool ok = true;
  for (CQvxCurves* c : {&UpperSurfaces, &UpperOuterCurves, &UpperFarOffsets, &LowerSurfaces, &LowerOuterCurves,
                        &LowerFarOffsets})
    ok = OrientPolylines(*c, true) && ok;
  for (CQvxCurves* c : {&UpperInnerOffsets, &UpperInnerOutlines, &LowerInnerOffsets, &LowerInnerOutlines})
    ok = OrientPolylines(*c, false) && ok;
  // Needs the orientation above: the rear end is the end of the forward curves and the start of
  // the reversed ones, hence true here and false in the next loop. The inner outlines are not
  // lengthened, since their rear ends were already joined.
  for (CQvxCurves* c : {&UpperSurfaces, &UpperFarOffsets, &LowerSurfaces, &LowerFarOffsets})
    for (int i = 0; i < c->GetCount(); ++i) c->GetAt(i)->Lengthen(kTrailingEdgeRunMM, true);
  for (CQvxCurves* c : {&UpperInnerOffsets, &LowerInnerOffsets})
    for (int i = 0; i < c->GetCount(); ++i) c->GetAt(i)->Lengthen(kTrailingEdgeRunMM, false);
  return ok ? 1 : 0;
}

// Builds the curves of one station side in dependent stages: surfaces and offsets first, then the
// outer curves copied from the surfaces, then the inner outlines joined from the offsets, and last
// the trim of outer against inner. A stage finds its input by tag, so the stages cannot change
// places.
void CCopertura::ComputeSide(const CPannello& panel, const CCentina& station, int k) {
  const CPanelSection& s = station.Section;
  // Half the height of the upper curve, but at least the minimum, also serves as the far offset of
  // the lower surface.
  const double r = std::max(s.UpperCurve.GetExtents().Height() / 2, kMinFarOffsetMM);
  const double t = SpessoreMM;
  if (CoversUpper()) {
    AddTaggedCopy(UpperSurfaces, s.UpperCurve, panel, station, k);
    // A positive offset goes into the rib from the upper surface and a negative one from the
    // lower, so the inner and far offsets have opposite signs on the two surfaces.
    AddOffsetCopy(s.UpperCurve, UpperInnerOffsets, t, panel.Id, station.Id, k);
    AddOffsetCopy(s.UpperCurve, UpperFarOffsets, -r, panel.Id, station.Id, k);
  }
  if (CoversLower()) {
    AddTaggedCopy(LowerSurfaces, s.LowerCurve, panel, station, k);
    AddOffsetCopy(s.LowerCurve, LowerInnerOffsets, -t, panel.Id, station.Id, k);
    AddOffsetCopy(s.LowerCurve, LowerFarOffsets, r, panel.Id, station.Id, k);
  }
  for (int side = 0; side < 2; ++side) {
    // Each covered side's outer curve is its own surface copy, so a one-sided
    // sheeting still gets its pieces, skins and parts.
    const CQvxCurve* upper = Tagged(UpperSurfaces, panel, station, side);
    const CQvxCurve* lower = Tagged(LowerSurfaces, panel, station, side);
    if (upper) AddTaggedCopy(UpperOuterCurves, *upper, panel, station, side);
    if (lower) AddTaggedCopy(LowerOuterCurves, *lower, panel, station, side);
  }
  for (int side = 0; side < 2; ++side) {
    // With both surfaces covered the two inner offsets meet each other near the trailing edge;
    // with one covered, its inner offset meets the bare opposite surface instead.
    if (CoversUpper() && CoversLower())
      JoinInnerOffsets(panel, station, side);
    else if (CoversUpper() || CoversLower())
      JoinInnerWithSurface(panel, station, side, CoversUpper());
  }
  // At zero thickness the inner curve lies on the outer one, so their crossings would mark no real
  // edge. The comparison is strict, so a sheeting at the minimum thickness is not trimmed either.
  if (!COPERTURA_SOTTILE && SpessoreMM > kMinThicknessMM)
    for (int side = 0; side < 2; ++side) TrimAtFirstCrossing(panel, station, side);
}

void CCopertura::JoinInnerOffsets(const CPannello& panel, const CCentina& station, int side) {
  const CQvxCurve* u = Tagged(UpperInnerOffsets, panel, station, side);
  const CQvxCurve* l = Tagged(LowerInnerOffsets, panel, station, side);
  if (!u || !l) return;
  const CPanelSection& s = station.Section;
  const CPointArray hits = RearCrossings(*u, *l, s.ChordMM);
  // The offsets do not meet behind the nose, so they are used at full length.
  if (hits.IsEmpty()) {
    AddTaggedCopy(UpperInnerOutlines, *u, panel, station, side);
    AddTaggedCopy(LowerInnerOutlines, *l, panel, station, side);
    return;
  }
  const CPoint2D x = hits[0];
  CPoint2D m;
  if (!s.UpperBase.IsEmpty() && !s.LowerBase.IsEmpty()) {
    // The middle of the trailing edge: ends at (200, 1) and (200, -1) give (200, 0).
    const CPoint2D& a = *s.UpperBase.GetLast();
    const CPoint2D& b = *s.LowerBase.GetLast();
    m = CPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2);
  }
  for (auto [source, target] : {std::pair{u, &UpperInnerOutlines}, std::pair{l, &LowerInnerOutlines}}) {
    CQvxCurve& e = AddTaggedCopy(*target, *source, panel, station, side);
    // Oriented towards the trailing edge first, so that KeepTo keeps the nose part. Both outlines
    // then run from the shared crossing to the same point m.
    OrientPolyline(e, true);
    KeepTo(e, x);
    e.AddVertex(m);
  }
}

// For a sheeting on one surface: the inner outline follows the offset up to the crossing and then
// the bare opposite surface onwards from there.
void CCopertura::JoinInnerWithSurface(const CPannello& panel, const CCentina& station, int side, bool upper) {
  const CQvxCurve* inner = Tagged(upper ? UpperInnerOffsets : LowerInnerOffsets, panel, station, side);
  if (!inner) return;
  const CPanelSection& s = station.Section;
  const CQvxCurve& other = upper ? s.LowerCurve : s.UpperCurve;
  CQvxCurves& target = upper ? UpperInnerOutlines : LowerInnerOutlines;
  const CPointArray hits = RearCrossings(*inner, other, s.ChordMM);
  if (hits.IsEmpty()) {
    AddTaggedCopy(target, *inner, panel, station, side);
    return;
  }
  CQvxCurve& e = AddTaggedCopy(target, *inner, panel, station, side);
  OrientPolyline(e, true);
  KeepTo(e, hits[0]);
  CQvxCurve rest(-1);
  rest.CopyFrom(other);
  // The surface is cut on a copy because it belongs to the section. If it cannot be cut, the
  // outline simply ends at the crossing.
  if (KeepFrom(rest, hits[0]) && rest.ConvertToPolyline() && e.GetCurve()) {
    drawing::AppendCurve(rest.GetCurve(), e.GetCurve());
    e.UpdateBounds();
  }
}

void CCopertura::TrimAtFirstCrossing(const CPannello& panel, const CCentina& station, int side) {
  for (auto [outers, inners] : {std::pair{&UpperOuterCurves, &UpperInnerOutlines},
                                std::pair{&LowerOuterCurves, &LowerInnerOutlines}}) {
    CQvxCurve* o = Tagged(*outers, panel, station, side);
    CQvxCurve* n = Tagged(*inners, panel, station, side);
    if (!o || !n) continue;
    // KeepTo drops whatever follows the point, so both curves must run the same way before they
    // are cut. Cutting both at one point makes the sheeting taper to a common end.
    OrientPolyline(*o, true);
    OrientPolyline(*n, true);
    CPointArray hits;
    n->Intersect(*o, hits, false);
    if (hits.IsEmpty()) continue;
    KeepTo(*o, hits[0]);
    KeepTo(*n, hits[0]);
  }
}

// Draws each covered surface as one mesh, lofting outer and inner skins bay by bay, and closes the
// two ends with caps. It reads the curves left by Compute, so a sheeting that has none adds
// nothing.
void CCopertura::Add3D(CDati3DView& view, const CWingParts& project, bool highlighted) const {
  Part3D* part = view.parts.FindOrAdd(platform::LoadText(platform::text_id::kSheetingsPart), true);
  if (!part) return;
  const Colorref colour = highlighted ? 0x0000FF : 0xFFFF00;
  struct Side {
    bool on;
    int name;
    const CQvxCurves& outer;
    const CQvxCurves& inner;
  };
  const Side sides[] = {{CoversUpper(), platform::text_id::kUpperSheeting, UpperOuterCurves, UpperInnerOutlines},
                        {CoversLower(), platform::text_id::kLowerSheeting, LowerOuterCurves, LowerInnerOutlines}};
  for (const Side& side : sides) {
    if (!side.on || side.outer.GetCount() == 0) continue;
    // The part is shared by all sheetings, so the index of this side's first mesh is kept to tell
    // the bending where to begin.
    const int first = part->meshes.GetSize();
    Mesh3D& mesh = *part->meshes.AddMesh();
    mesh.name = platform::LoadText(side.name) + " - " + Nome;
    mesh.colour = colour;
    // The sheeting's two ends are closed by a cap: the region between the
    // outer curve and the inner outline at the first and the last station.
    const auto addCap = [&](const CQvxCurve& outer, const CQvxCurve& inner, double span, const CCentina& a,
                            const CCentina& b) {
      CQvxCurves region(CQvxCurves::ChildTag{});
      if (!CPanelSection::AddRegionBetween(&outer, &inner, region, Id, false) || region.GetCount() == 0) return;
      ExtrusionStyle style;
      style.capColour = style.wallColour = colour;
      style.name = mesh.name;
      // Likewise limits the bending to the objects the cap is about to add.
      const int firstObject = part->objects.GetSize();
      Extrude3D(*region.GetAt(0), part->objects, span, 0.0, ExtrusionPlane::YZ, style);
      BendPartAtStations(*part, a, b, firstObject);
    };
    bool capped = false;
    struct LastBay {
      CQvxCurve outer{-1}, inner{-1};
      double span = 0.0;
      const CCentina *a = nullptr, *b = nullptr;
    } lastBay;
    // Every bay: the curves of its first station's side 1 and its second station's side 0.
    for (int i = 0; i < side.outer.GetCount(); ++i) {
      const CEntityWork* w = side.outer.GetAt(i)->FindWork();
      // Only side 1 curves open a bay; the side 0 curves are fetched below as its far end.
      if (!w || w->elementValue != 1) continue;
      const CPannello* panel = project.Pannelli.FindById(w->panelKey);
      const int j = panel ? panel->Centine.IndexOfId(w->stationKey) : -1;
      // The last station of a panel has no following station to loft to.
      if (j < 0 || j + 1 >= panel->Centine.GetSize()) continue;
      const CCentina* a = panel->Centine.items[static_cast<size_t>(j)].get();
      const CCentina& b = *panel->Centine.items[static_cast<size_t>(j + 1)];
      // Outer curves at 0 and 1, inner ones at 2 and 3, with the near station at the even places;
      // the array at[] below follows the same order.
      const CQvxCurve* curves[4] = {Tagged(side.outer, *panel, *a, 1), Tagged(side.outer, *panel, b, 0),
                                    Tagged(side.inner, *panel, *a, 1), Tagged(side.inner, *panel, b, 0)};
      if (!curves[0] || !curves[1] || !curves[2] || !curves[3]) continue;
      CQvxCurve placed[4];
      const CCentina* at[4] = {a, &b, a, &b};
      for (int k = 0; k < 4; ++k) {
        placed[k].CopyFrom(*curves[k]);
        at[k]->Section.PlaceEntity(placed[k], true, true);
      }
      const double za = a->GetSpanPosition(true), zb = b.GetSpanPosition(true);
      AddLoftTriangles(mesh, placed[0], placed[1], za, zb, true);
      AddLoftTriangles(mesh, placed[2], placed[3], za, zb, false);
      BendTrianglesAtStations(*part, *a, b, first);
      if (!capped) {
        addCap(placed[0], placed[2], za, *a, b);
        capped = true;
      }
      // Which bay is the last is known only after the loop, and placed ends with each pass, so the
      // far end is copied for the closing cap.
      lastBay.outer.CopyFrom(placed[1]);
      lastBay.inner.CopyFrom(placed[3]);
      lastBay.span = zb;
      lastBay.a = a;
      lastBay.b = &b;
    }
    if (lastBay.b) addCap(lastBay.outer, lastBay.inner, lastBay.span, *lastBay.a, *lastBay.b);
  }
}

void CCoperture::CopyFrom(const CCoperture& other) {
  // Copying a list onto itself would otherwise clear it before reading it.
  if (this == &other) return;
  items.clear();
  SetProject(other.GetProject());
  for (int i = 0; i < other.GetSize(); ++i) AddNew()->CopyFrom(*other.GetAt(i));
}

// Gives 0 for an empty list.
int CCoperture::MaxId() const {
  int most = 0;
  for (const auto& e : items) most = std::max(most, e->Id);
  return most;
}

void CCoperture::LoadElement(CStoredElement& element, CSettingsFile& file, const std::string& section,
                             LoadProblems& problems) {
  // The cast is unchecked, so the element passed in must be a CCopertura.
  static_cast<CCopertura&>(element).LoadKeys(file, section, problems);
}

void CCoperture::SaveElement(const CStoredElement& element, CSettingsFile& file, const std::string& section) const {
  static_cast<const CCopertura&>(element).SaveKeys(file, section);
}

int ApplySheetings(CPanelSection& section, const CCoperture& sheetings, int panelId, int stationId, int panelIndex,
                   int stationIndex) {
  // The thicknesses are gathered as maxima, so old values would win over thinner new ones if they
  // were not reset.
  for (double& t : section.SheetingThicknessMM) t = 0.0;
  const int key = StationKey(panelIndex, stationIndex);
  for (int i = 0; i < sheetings.GetSize(); ++i) {
    const CCopertura& c = *sheetings.GetAt(i);
    const int start = StationKey(c.IndPannelloFrom, c.IndCentinaFrom);
    const int end = StationKey(c.IndPannelloTo, c.IndCentinaTo);
    const double t = c.SpessoreMM;
    for (int surface = 0; surface < 2; ++surface) {
      if (!(surface == 0 ? c.CoversUpper() : c.CoversLower())) continue;
      // Four values per section: 0 and 1 are the upper surface's sides 0 and 1, 2 and 3 the lower
      // surface's.
      double* sides = &section.SheetingThicknessMM[2 * surface];
      // The range ends count on one side only. For stations 1 to 3 of panel 0, station 1 gets side
      // 1, station 2 both and station 3 side 0. Where sheetings overlap, the thickest one counts.
      if (start < key && key <= end) sides[0] = std::max(sides[0], t);
      if (start <= key && key < end) sides[1] = std::max(sides[1], t);
    }
  }
  int ok = 1;
  for (int s = 0; s < 2; ++s) {
    const double* t = section.SheetingThicknessMM;
    ok &= BuildSheetingBand(section.UpperSheetingBand[s], section.UpperCurve, t[s], true) ? 1 : 0;
    ok &= BuildSheetingBand(section.LowerSheetingBand[s], section.LowerCurve, t[2 + s], false) ? 1 : 0;
  }
  for (int i = 0; i < sheetings.GetSize(); ++i) {
    const CCopertura& c = *sheetings.GetAt(i);
    for (int s = 0; s < 2; ++s) {
      const auto find = [&](const CQvxCurves& list) { return drawing::FindByKeys(list, panelId, stationId, s); };
      const CQvxCurve* uo = find(c.UpperOuterCurves);
      const CQvxCurve* ui = find(c.UpperInnerOutlines);
      // A region that cannot be made leaves the piece as it was. When several sheetings have
      // curves for the same side, the last one that yields a region provides the piece.
      if (uo && ui) RegionBetween(section.UpperSheetingPiece[s], *uo, *ui);
      const CQvxCurve* lo = find(c.LowerOuterCurves);
      const CQvxCurve* li = find(c.LowerInnerOutlines);
      if (lo && li) RegionBetween(section.LowerSheetingPiece[s], *lo, *li);
    }
  }
  // The section's own step stands first, so it runs even when a band has failed.
  return section.ApplySheetings() && ok;
}

int CCoperture::ApplyAll(bool showProgress) {
  CWingParts* project = WingPartsOf(GetProject());
  if (!project) return 0;
  CPannelli& panels = project->Pannelli;
  std::unique_ptr<platform::Progress> progress;
  int position = 0;
  if (showProgress) {
    progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kApplyingSheetings), false);
    // One position per block, station and sheeting, plus three for the single steps: clearing,
    // merging and building the parts. With 2 blocks, 10 stations and 3 sheetings that makes 18.
    progress->SetRange(0, project->Blocchi.GetSize() + panels.StationCount() + GetSize() + 3);
  }
  const auto advance = [&] {
    if (progress) progress->SetPosition(++position);
  };
  // Sections are emptied first because ApplySheetings writes a piece only where it finds curves; a
  // side no longer covered would keep its former piece.
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& s = station->Section;
      for (SectionEntityPair* pair : {&s.UpperSheetingPiece, &s.LowerSheetingPiece, &s.UpperSheetingBand,
                                      &s.LowerSheetingBand, &s.SheetedOutline, &s.TiltedSheetedOutline})
        for (CQvxCurve& e : *pair) e.Reset(false, false);
    }
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->ClearCurves();
  advance();
  int result = 1;
  for (int i = 0; i < GetSize(); ++i) {
    // Compute comes before the && so that one failing sheeting does not keep the others from being
    // computed.
    result = GetAt(i)->Compute(*project) && result;
    advance();
  }
  for (int i = 0; i < panels.GetSize(); ++i) {
    const CPannello& panel = *panels.items[static_cast<size_t>(i)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CCentina& station = *panel.Centine.items[static_cast<size_t>(j)];
      // Has to wait until all sheetings are computed, since a station reads the curves and
      // thicknesses of the whole list.
      ApplySheetings(station.Section, *this, panel.Id, station.Id, i, j);
      advance();
    }
  }
  for (int i = 0; i <= panels.LastBodyPanelIndex(); ++i) {
    const CPannello& panel = *panels.items[static_cast<size_t>(i)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CPanelSection& s = panel.Centine.items[static_cast<size_t>(j)]->Section;
      // A separate pass, so that the stations already have their own sheetings applied when the
      // tilted ones are merged.
      if (s.IsTilted) s.MergeSheetings(i, j);
    }
  }
  advance();
  for (const auto& block : project->Blocchi.items) {
    const CCentina* root = block->GetSection(0);
    const CCentina* tip = block->GetSection(1);
    bool ok = root && tip;
    if (ok) {
      const CPanelSection& a = root->Section;
      const CPanelSection& b = tip->Section;
      // The block lies between the root's side 1 and the tip's side 0, hence the indices 1 and 0
      // here and 3 and 2 below. The lower thicknesses are negated because inwards is the other
      // direction there.
      ok = block->OffsetSurfacePaths(a.UpperBase, b.UpperBase, a.SheetingThicknessMM[1], b.SheetingThicknessMM[0],
                                     true);
      // The call precedes && ok, so the lower path is offset even when the upper one failed.
      ok = block->OffsetSurfacePaths(a.LowerBase, b.LowerBase, -a.SheetingThicknessMM[3],
                                     -b.SheetingThicknessMM[2], false) &&
           ok;
    }
    // A block with a missing section or a failed offset makes the total 0, but the remaining
    // blocks are still handled.
    result = ok ? result : 0;
    advance();
  }
  // Comes last because the parts are rebuilt from the project, whose sheeting curves are complete
  // only now.
  project->SnapshotStationLists();
  project->SheetingParts.Rebuild(project);
  project->SheetingParts.BuildAll();
  advance();
  return result;
}
