#include "wing_geometry/slot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "drawing/entity_list_operations.h"
#include "drawing/linear_tolerance.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing/panel_section.h"
#include "wing/section_pickers.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/shape_helpers.h"
#include "wing_geometry/wing_parts.h"

namespace {


using element_shapes::StationAt;

const CQvxCurve* ReferenceCurve(const CPanelSection& section, int32_t reference) {
  switch (static_cast<HingeHeightRef>(reference)) {
    case HingeHeightRef::UpperSurface: return &section.UpperCurve;
    case HingeHeightRef::MeanLine: return &section.MeanLine;
    case HingeHeightRef::LowerSurface: return &section.LowerCurve;
  }
  return nullptr;
}

// The height of the reference curve at x; 0 for the chord line or no point there.
double ReferenceHeight(const CPanelSection& section, int32_t reference, double x) {
  const CQvxCurve* curve = ReferenceCurve(section, reference);
  CPoint2D p;
  if (curve && CElementGeometry::PointAtX(*curve, x, p)) return p.y;
  return 0.0;
}

int TypeName(SlotType type) {
  using namespace platform::text_id;
  switch (type) {
    case SlotType::Stock: return kStockSlot;
    case SlotType::VUpperHinged: return kVSlotUpperHinged;
    case SlotType::VLowerHinged: return kVSlotLowerHinged;
    case SlotType::Angled: return kAngledSlot;
    case SlotType::FrontRounded: return kFrontRoundedSlot;
    case SlotType::RearRounded: return kRearRoundedSlot;
    case SlotType::LowerSlicedFlap: return kLowerSlicedFlapSlot;
    case SlotType::UpperSlicedFlap: return kUpperSlicedFlapSlot;
  }
  return kUnnamed;
}

// Visits every station of the range with its panel, in order.
template <class Visit>
void ForEachStation(const CRangeElement& range, const CPannelli& panels, Visit visit) {
  for (int i = range.IndPannelloFrom; i <= range.IndPannelloTo && i < panels.GetSize(); ++i) {
    CPannello& panel = *panels.items[static_cast<size_t>(i)];
    const int last = panel.Centine.GetSize() - 1;
    const int from = i == range.IndPannelloFrom ? range.IndCentinaFrom : 0;
    const int to = i == range.IndPannelloTo ? std::min(range.IndCentinaTo, last) : last;
    for (int t = from; t <= to; ++t) visit(i, panel, t, *panel.Centine.items[static_cast<size_t>(t)]);
  }
}

}  // namespace

CAileronSlot::CAileronSlot() { Nome = platform::LoadText(platform::text_id::kUnnamed); }

void CAileronSlot::LoadKeys(CSettingsFile& f, const std::string& s, LoadProblems& problems) {
  Tipo = f.GetInt(s, "Tipo", Tipo);
  TipoRefAngoli = f.GetInt(s, "TipoRefAngoli", TipoRefAngoli);
  TipoRefYHinge = f.GetInt(s, "TipoRefYHinge", TipoRefYHinge);
  TipoClearance = f.GetInt(s, "TipoClearance", TipoClearance);
  const auto pair = [&](const char* key, double (&v)[2]) {
    ReadFiniteDouble(f, s, std::string(key) + "0", v[0], problems);
    ReadFiniteDouble(f, s, std::string(key) + "1", v[1], problems);
  };
  pair("xFrontClearanceMM", xFrontClearanceMM);
  pair("xRearClearanceMM", xRearClearanceMM);
  pair("xHingeOffsetMM", xHingeOffsetMM);
  pair("yHingeOffsetMM", yHingeOffsetMM);
  ReadFiniteDouble(f, s, "StockAngle", StockAngle, problems);
  ReadFiniteDouble(f, s, "FrontUpperAngle", FrontUpperAngle, problems);
  ReadFiniteDouble(f, s, "FrontLowerAngle", FrontLowerAngle, problems);
  ReadFiniteDouble(f, s, "RearUpperAngle", RearUpperAngle, problems);
  ReadFiniteDouble(f, s, "RearLowerAngle", RearLowerAngle, problems);
  AUTO_DIAMETER = f.GetInt(s, "AUTO_DIAMETER", AUTO_DIAMETER);
  pair("DiameterMM", DiameterMM);
  pair("yUpperClearanceMM", yUpperClearanceMM);
  pair("yLowerClearanceMM", yLowerClearanceMM);
  Modo.Load(f, s);
  APPLY_TO_CENTINE = f.GetInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  ForceCutOut = f.GetInt(s, "ForceCutOut", ForceCutOut);
  KeepHingeYAligned = f.GetInt(s, "KeepHingeYAligned", KeepHingeYAligned);
}

void CAileronSlot::SaveKeys(CSettingsFile& f, const std::string& s) const {
  f.WriteInt(s, "Tipo", Tipo);
  f.WriteInt(s, "TipoRefAngoli", TipoRefAngoli);
  f.WriteInt(s, "TipoRefYHinge", TipoRefYHinge);
  f.WriteInt(s, "TipoClearance", TipoClearance);
  const auto pair = [&](const char* key, const double (&v)[2]) {
    f.WriteDouble(s, std::string(key) + "0", v[0]);
    f.WriteDouble(s, std::string(key) + "1", v[1]);
  };
  pair("xFrontClearanceMM", xFrontClearanceMM);
  pair("xRearClearanceMM", xRearClearanceMM);
  pair("xHingeOffsetMM", xHingeOffsetMM);
  pair("yHingeOffsetMM", yHingeOffsetMM);
  f.WriteDouble(s, "StockAngle", StockAngle);
  f.WriteDouble(s, "FrontUpperAngle", FrontUpperAngle);
  f.WriteDouble(s, "FrontLowerAngle", FrontLowerAngle);
  f.WriteDouble(s, "RearUpperAngle", RearUpperAngle);
  f.WriteDouble(s, "RearLowerAngle", RearLowerAngle);
  f.WriteInt(s, "AUTO_DIAMETER", AUTO_DIAMETER);
  pair("DiameterMM", DiameterMM);
  pair("yUpperClearanceMM", yUpperClearanceMM);
  pair("yLowerClearanceMM", yLowerClearanceMM);
  Modo.Save(f, s);
  f.WriteInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  f.WriteInt(s, "ForceCutOut", ForceCutOut);
  f.WriteInt(s, "KeepHingeYAligned", KeepHingeYAligned);
}

void CAileronSlot::CopyFrom(const CAileronSlot& o) {
  static_cast<CStoredElement&>(*this) = static_cast<const CStoredElement&>(o);
  Tipo = o.Tipo;
  TipoRefAngoli = o.TipoRefAngoli;
  TipoRefYHinge = o.TipoRefYHinge;
  TipoClearance = o.TipoClearance;
  for (int e = 0; e < 2; ++e) {
    xFrontClearanceMM[e] = o.xFrontClearanceMM[e];
    xRearClearanceMM[e] = o.xRearClearanceMM[e];
    xHingeOffsetMM[e] = o.xHingeOffsetMM[e];
    yHingeOffsetMM[e] = o.yHingeOffsetMM[e];
    DiameterMM[e] = o.DiameterMM[e];
    yUpperClearanceMM[e] = o.yUpperClearanceMM[e];
    yLowerClearanceMM[e] = o.yLowerClearanceMM[e];
    HingePoint[e] = o.HingePoint[e];
  }
  StockAngle = o.StockAngle;
  FrontUpperAngle = o.FrontUpperAngle;
  FrontLowerAngle = o.FrontLowerAngle;
  RearUpperAngle = o.RearUpperAngle;
  RearLowerAngle = o.RearLowerAngle;
  AUTO_DIAMETER = o.AUTO_DIAMETER;
  APPLY_TO_CENTINE = o.APPLY_TO_CENTINE;
  Modo.CopyFrom(o.Modo);
  ForceCutOut = o.ForceCutOut;
  KeepHingeYAligned = o.KeepHingeYAligned;
  RefAngle = o.RefAngle;
  StockDir = o.StockDir;
  FrontUpperDir = o.FrontUpperDir;
  FrontLowerDir = o.FrontLowerDir;
  RearUpperDir = o.RearUpperDir;
  RearLowerDir = o.RearLowerDir;
  ListIndex = o.ListIndex;
  NewFlag = o.NewFlag;
  BoundingBoxes.CopyAllFrom(o.BoundingBoxes);
  CutList.CopyAllFrom(o.CutList);
  OuterArcs.CopyAllFrom(o.OuterArcs);
  InnerArcs.CopyAllFrom(o.InnerArcs);
  FoamCutOutlines.CopyAllFrom(o.FoamCutOutlines);
}

int CAileronSlot::ApplyTypeDefaults(const CWingParts& project) {
  const SlotType type = GetType();
  Nome = platform::LoadText(TypeName(type));
  constexpr double kQuarter = std::numbers::pi / 4;
  switch (type) {
    case SlotType::Stock:
    case SlotType::FrontRounded:
    case SlotType::RearRounded: TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::MeanLine); break;
    case SlotType::VUpperHinged:
      TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::UpperSurface);
      FrontUpperAngle = RearUpperAngle = FrontLowerAngle = 0.0;
      RearLowerAngle = kQuarter;
      break;
    case SlotType::VLowerHinged:
      TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::LowerSurface);
      FrontUpperAngle = FrontLowerAngle = RearLowerAngle = 0.0;
      RearUpperAngle = kQuarter;
      break;
    case SlotType::Angled:
      TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::MeanLine);
      FrontUpperAngle = FrontLowerAngle = 0.0;
      RearUpperAngle = RearLowerAngle = kQuarter;
      break;
    case SlotType::LowerSlicedFlap:
      TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::MeanLine);
      FrontLowerAngle = 0.0;
      RearLowerAngle = kQuarter;
      break;
    case SlotType::UpperSlicedFlap:
      TipoRefYHinge = static_cast<int32_t>(HingeHeightRef::MeanLine);
      FrontUpperAngle = 0.0;
      RearUpperAngle = kQuarter;
      break;
  }
  const CPannelli& panels = project.Pannelli;
  const CPannello* last = panels.LastBodyPanel();
  if (panels.GetSize() == 0 || !last) return 0;
  xHingeOffsetMM[0] = 0.25 * panels.items.front()->GetRootChord();
  xHingeOffsetMM[1] = 0.25 * last->GetTipChord();
  return 1;
}

int CAileronSlot::CheckedPrepare(const CWingParts& project, const CCentina*& s0, const CCentina*& s1) {
  const CPannelli& panels = project.Pannelli;
  if (!ValidateRange(&panels)) return 0;
  s0 = StationAt(panels, IndPannelloFrom, IndCentinaFrom);
  s1 = StationAt(panels, IndPannelloTo, IndCentinaTo);
  if (!s0 || !s1) return 0;
  if (s0->Section.ChordMM < kMinChordMM || s1->Section.ChordMM < kMinChordMM) return 0;

  for (double* a : {&StockAngle, &FrontLowerAngle, &FrontUpperAngle, &RearLowerAngle, &RearUpperAngle})
    *a = std::clamp(*a, -kMaxAngle, kMaxAngle);
  // The front and rear side of a V must never cross.
  if (-RearUpperAngle > FrontUpperAngle) FrontUpperAngle = std::numbers::pi / 10 - RearUpperAngle;
  if (-RearLowerAngle > FrontLowerAngle) FrontLowerAngle = std::numbers::pi / 10 - RearLowerAngle;

  const CCentina* ends[2] = {s0, s1};
  for (int e = 0; e < 2; ++e) {
    const CPanelSection& section = ends[e]->Section;
    const double c = section.ChordMM;
    xHingeOffsetMM[e] = std::min(xHingeOffsetMM[e], kMaxHingeOffsetChord * c);
    const double hx = c - xHingeOffsetMM[e];
    if (!(DiameterMM[e] > kMinDiameterMM)) DiameterMM[e] = kMinDiameterMM;
    HingePoint[e] = CPoint2D(hx, ReferenceHeight(section, TipoRefYHinge, hx) + yHingeOffsetMM[e]);
  }
  RefAngle = 0.0;
  if (TipoRefAngoli == 1)
    RefAngle = (s0->Section.MeanLineAngleAt(HingePoint[0].x) + s1->Section.MeanLineAngleAt(HingePoint[1].x)) / 2;
  StockDir = RefAngle + StockAngle;
  FrontUpperDir = RefAngle + FrontUpperAngle + std::numbers::pi / 2;
  FrontLowerDir = RefAngle - std::numbers::pi / 2 - FrontLowerAngle;
  RearUpperDir = RefAngle + std::numbers::pi / 2 - RearUpperAngle;
  RearLowerDir = RefAngle - std::numbers::pi / 2 + RearLowerAngle;
  return 1;
}

int CAileronSlot::PrepareGeometry(const CWingParts& project) {
  const CCentina *s0 = nullptr, *s1 = nullptr;
  return CheckedPrepare(project, s0, s1);
}

void CAileronSlot::ClearResults() {
  BoundingBoxes.RemoveAll();
  CutList.RemoveAll();
  OuterArcs.RemoveAll();
  InnerArcs.RemoveAll();
  FoamCutOutlines.RemoveAll();
}

int CAileronSlot::ApplyToStations(CWingParts& project) {
  const CCentina *s0 = nullptr, *s1 = nullptr;
  if (!CheckedPrepare(project, s0, s1)) return 0;
  const CPannelli& panels = project.Pannelli;
  if (IndPannelloFrom >= panels.GetSize() || IndPannelloTo >= panels.GetSize()) return 0;
  const double x0 = s0->GetSpanPosition(false);
  const double span = s1->GetSpanPosition(false) - x0;
  int result = 1;
  SlotStationMemo memo;
  ForEachStation(*this, panels, [&](int i, CPannello& panel, int t, CCentina& station) {
    const bool first = i == IndPannelloFrom && t == IndCentinaFrom;
    const bool last = i == IndPannelloTo && t == IndCentinaTo;
    if (first && last) return;  // a range of one station has no bay
    for (int side = first ? 1 : 0; side <= (last ? 0 : 1); ++side)
      result = ApplyAtStation(panel, *s0, *s1, station, x0, span, side) && result;
  });
  return result;
}

bool SectionCrossingsAtX(const CQvxCurve& outline, double x, CPoint2D& upper, CPoint2D& lower) {
  CQvxCurve line(-1);
  if (!line.MakeSegment(CPoint2D(x, -10.0), CPoint2D(x, 10.0), drawing::kKindLine)) return false;
  CPointArray hits;
  outline.Intersect(line, hits, true);
  if (hits.GetSize() != 2) return false;
  const bool firstHigher = hits[0].y > hits[1].y;
  upper = firstHigher ? hits[0] : hits[1];
  lower = firstHigher ? hits[1] : hits[0];
  return true;
}

int CAileronSlot::ApplyAtStation(CPannello& panel, const CCentina& s0, const CCentina& s1, CCentina& station,
                                 double x0, double span, int side) {
  const double d = station.GetSpanPosition(false) - x0;
  const double p0 = s0.PuntoLE.y - HingePoint[0].x;
  const double p1 = s1.PuntoLE.y - HingePoint[1].x;
  CPoint2D h(station.PuntoLE.y - Interpolate(span, d, p0, p1),
             Interpolate(span, d, HingePoint[0].y, HingePoint[1].y));
  if (KeepHingeYAligned == 0) {
    CPoint2D u0, b0, u1, b1, u, b;
    if (SectionCrossingsAtX(s0.Section.Outline, HingePoint[0].x, u0, b0) &&
        SectionCrossingsAtX(s1.Section.Outline, HingePoint[1].x, u1, b1) &&
        SectionCrossingsAtX(station.Section.Outline, h.x, u, b)) {
      const double t0 = u0.y - b0.y, t1 = u1.y - b1.y, t = u.y - b.y;
      const double toll = drawing::CurrentLinearTolerance();
      if (t0 > toll && t1 > toll)
        h.y = Interpolate(span, d, (HingePoint[0].y - b0.y) / t0, (HingePoint[1].y - b1.y) / t1) * t + b.y;
    }
  }
  double f = Interpolate(span, d, xFrontClearanceMM[0], xFrontClearanceMM[1]);
  double r = Interpolate(span, d, xRearClearanceMM[0], xRearClearanceMM[1]);
  const SlotType type = GetType();
  const bool measured = TipoClearance == 1;
  switch (type) {
    case SlotType::Stock:
      if (TipoClearance == 0) {
        f *= std::cos(StockAngle);
        r *= std::cos(StockAngle);
      }
      return BuildStockSlot(panel, station, h, f, r, side);
    case SlotType::VUpperHinged:
    case SlotType::VLowerHinged:
    case SlotType::Angled:
      if (measured) {
        double front = FrontLowerAngle, rear = RearLowerAngle;
        if (type == SlotType::VLowerHinged) front = FrontUpperAngle, rear = RearUpperAngle;
        if (type == SlotType::Angled)
          front = (FrontLowerAngle + FrontUpperAngle) / 2, rear = (RearLowerAngle + RearUpperAngle) / 2;
        f /= std::cos(front);
        r /= std::cos(rear);
      }
      return BuildVSlot(panel, station, h, f, r, side);
    case SlotType::FrontRounded:
    case SlotType::RearRounded: {
      const double dia = Interpolate(span, d, DiameterMM[0], DiameterMM[1]);
      return type == SlotType::FrontRounded ? BuildFrontRoundedSlot(panel, station, h, f, r, dia, side)
                                            : BuildRearRoundedSlot(panel, station, h, f, r, dia, side);
    }
    case SlotType::LowerSlicedFlap:
    case SlotType::UpperSlicedFlap: {
      double u = Interpolate(span, d, yUpperClearanceMM[0], yUpperClearanceMM[1]);
      double v = Interpolate(span, d, yLowerClearanceMM[0], yLowerClearanceMM[1]);
      if (!measured) {
        f *= std::cos((FrontLowerAngle + FrontUpperAngle) / 2);
        r *= std::cos((RearLowerAngle + RearUpperAngle) / 2);
        const double c = std::cos(std::atan2(-h.y, station.Section.ChordMM - h.x));
        u *= c;
        v *= c;
      }
      return type == SlotType::LowerSlicedFlap ? BuildLowerFlapSlot(panel, station, h, f, r, u, v, side)
                                               : BuildUpperFlapSlot(panel, station, h, f, r, u, v, side);
    }
  }
  return 1;
}

int CAileronSlot::MakeSlotCuts(CWingParts& project, int index) {
  const CPannelli& panels = project.Pannelli;
  int result = 1;
  for (int i = IndPannelloFrom; i <= IndPannelloTo && i < panels.GetSize(); ++i) {
    const CPannello& panel = *panels.items[static_cast<size_t>(i)];
    const int from = i == IndPannelloFrom ? IndCentinaFrom : 0;
    const int to = i == IndPannelloTo ? IndCentinaTo : panel.Centine.GetSize() - 1;
    for (int j = from; j < to && j + 1 < panel.Centine.GetSize(); ++j) {
      CBlocco* block = project.Blocchi.FindByPanelSplit(i, j);
      if (!block) return 0;
      const int rootId = panel.Centine.items[static_cast<size_t>(j)]->Id;
      const int tipId = panel.Centine.items[static_cast<size_t>(j + 1)]->Id;
      const CQvxCurve* s = drawing::FindByKeys(FoamCutOutlines, panel.Id, rootId, 1);
      const CQvxCurve* p = drawing::FindByKeys(FoamCutOutlines, panel.Id, tipId, 0);
      // A cut without both end outlines would reach the path generation empty.
      if (!s || !p) {
        result = 0;
        continue;
      }
      CTaglio* cut = block->Tagli.AddNew();
      cut->Kind = CutKind::Slot;
      cut->ElementId = Id;
      cut->Name = Nome;
      cut->ElementIndex = index;
      cut->Modo = Modo;
      cut->project = &project;
      const SlotType type = GetType();
      const bool full = type == SlotType::Stock || type == SlotType::Angled || type == SlotType::FrontRounded ||
                        type == SlotType::RearRounded ||
                        ((type == SlotType::VUpperHinged || type == SlotType::VLowerHinged) && ForceCutOut);
      for (int e = 0; e < 2; ++e) {
        const double gap = xRearClearanceMM[e] + xFrontClearanceMM[e];
        if (full) cut->MaxKerfMM[static_cast<size_t>(e)] = gap;
        if (type == SlotType::LowerSlicedFlap || type == SlotType::UpperSlicedFlap)
          cut->MaxKerfMM[static_cast<size_t>(e)] = std::min(gap, yLowerClearanceMM[e] + yUpperClearanceMM[e]);
      }
      cut->SetSourceFromVertices(s, p);
      CPointArray rootPoints, tipPoints;
      s->GetVertexPoints(rootPoints);
      p->GetVertexPoints(tipPoints);
      cut->SetOutline(&rootPoints, &tipPoints);
      cut->InterpolateMaxKerf(*block, IndPannelloFrom, IndCentinaFrom, IndPannelloTo, IndCentinaTo);
      cut->InterpolateKerfShift(*block, IndPannelloFrom, IndCentinaFrom, IndPannelloTo, IndCentinaTo);
    }
  }
  return result;
}

void CAileronSlot::DrawPlan(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted,
                            bool developed) const {
  CPointArray front, rear;
  ForEachStation(*this, project.Pannelli, [&](int i, CPannello& panel, int t, CCentina& station) {
    const int side = (i == IndPannelloFrom && t == IndCentinaFrom) ? 1 : 0;
    const CQvxCurve* piece = drawing::FindByLink(station.Section.SlotPieces[side], Id);
    if (!piece) return;
    const CRectD box = piece->GetExtents();
    double x = station.GetSpanPosition(false);
    if (developed) x = panel.ToDevelopedSpan(x);
    const double y = station.PuntoLE.y;
    front.AddPoint(x, y - box.left);
    rear.AddPoint(x, y - box.right);
  });
  if (front.IsEmpty()) return;
  CQvxCurve outline(-1);
  outline.StartPolyline(front[0]);
  for (int k = 1; k < front.GetSize(); ++k) outline.AddVertex(front[k]);
  for (int k = rear.GetSize() - 1; k >= 0; --k) outline.AddVertex(rear[k]);
  element_shapes::CloseWithSegment(outline);
  element_shapes::AddPlanRegion(collection, outline, layer, highlighted);
}

void CAileronSlot::DrawPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                   bool highlighted) const {
  DrawPlan(project, collection, layer, highlighted, false);
}

void CAileronSlot::DrawDevelopedPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                            bool highlighted) const {
  DrawPlan(project, collection, layer, highlighted, true);
}

CAileronSlot* CAileronSlot::BeginEdit(CWingParts& project, int index, CAileronSlot& backup, int type) {
  CAileronSlots& list = project.AileronSlots;
  if (index < 0) {
    CAileronSlot* slot = list.AddNew();
    slot->Tipo = type;
    slot->ListIndex = list.GetSize() - 1;
    slot->NewFlag = 1;
    slot->ApplyTypeDefaults(project);
    return slot;
  }
  if (index >= list.GetSize()) return nullptr;
  CAileronSlot* slot = list.GetAt(index);
  backup.CopyFrom(*slot);
  slot->ListIndex = index;
  slot->NewFlag = 0;
  return slot;
}

int CAileronSlot::CancelEdit(CWingParts& project, const CAileronSlot& backup) {
  CAileronSlots& list = project.AileronSlots;
  if (NewFlag) {
    list.RemoveLast();  // this slot: BeginEdit appended it
    return 1;
  }
  if (ListIndex < 0 || ListIndex >= list.GetSize()) return 0;
  list.GetAt(ListIndex)->CopyFrom(backup);
  return 1;
}

int CAileronSlot::ApplyEdited(CWingParts& project) const {
  if (ListIndex < 0 || ListIndex >= project.AileronSlots.GetSize()) return 0;
  return project.AileronSlots.GetAt(ListIndex)->ApplyToStations(project);
}

double CAileronSlot::DistanceFromTrailingEdge(double x, const CCentina& station) {
  return station.Section.ChordMM - x;
}

double CAileronSlot::HingeOffsetFromHeight(double height, const CCentina& station, int end) const {
  const CPanelSection& section = station.Section;
  return height - ReferenceHeight(section, TipoRefYHinge, section.ChordMM - xHingeOffsetMM[end == 0 ? 0 : 1]);
}

double CAileronSlot::AngleFromReference(double angleDegrees, const CCentina& first, const CCentina& last) const {
  if (TipoRefAngoli != 1) return angleDegrees;
  return angleDegrees - (first.Section.MeanLineAngleAt(HingePoint[0].x) +
                         last.Section.MeanLineAngleAt(HingePoint[1].x)) * 90.0 / std::numbers::pi;
}

int CAileronSlot::GetHingePoint(const CWingParts& project, int end, CPoint2D& point) {
  if (!PrepareGeometry(project)) return 0;
  point = HingePoint[end == 0 ? 0 : 1];
  return 1;
}

int CAileronSlots::MaxId() const {
  int most = 0;
  for (const auto& e : items) most = std::max(most, e->Id);
  return most;
}

void CAileronSlots::CopyFrom(const CAileronSlots& other) {
  if (this == &other) return;
  items.clear();
  SetProject(other.GetProject());
  for (int i = 0; i < other.GetSize(); ++i) AddNew()->CopyFrom(*other.GetAt(i));
}

void CAileronSlots::LoadElement(CStoredElement& element, CSettingsFile& file, const std::string& section,
                                LoadProblems& problems) {
  static_cast<CAileronSlot&>(element).LoadKeys(file, section, problems);
}

void CAileronSlots::SaveElement(const CStoredElement& element, CSettingsFile& file,
                                const std::string& section) const {
  static_cast<const CAileronSlot&>(element).SaveKeys(file, section);
}

int CAileronSlots::ApplyAll(bool showProgress) {
  CWingParts* project = WingPartsOf(GetProject());
  if (!project) return 0;
  CPannelli& panels = project->Pannelli;
  std::unique_ptr<platform::Progress> progress;
  int position = 0;
  if (showProgress && GetSize() > 0) {
    progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kApplyingSlots), false);
    progress->SetRange(0, GetSize() + panels.StationCount());
  }
  const auto advance = [&] {
    if (progress) progress->SetPosition(++position);
  };
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items) {
      CPanelSection& s = station->Section;
      for (SectionListPair* pair : {&s.SlotPieces, &s.SlotCuts, &s.SlotExtras[0], &s.SlotExtras[1], &s.SlotOutlines,
                                    &s.TiltedSlotOutlines})
        pair->RemoveAll();
    }
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->ClearResults();
  int result = 1;
  for (int i = 0; i < GetSize(); ++i) {
    result = GetAt(i)->ApplyToStations(*project) && result;
    advance();
  }
  for (const auto& panel : panels.items)
    for (const auto& station : panel->Centine.items) {
      station->Section.ApplySlots();
      advance();
    }
  std::vector<const CAileronSlot*> slots;
  for (int i = 0; i < GetSize(); ++i) slots.push_back(GetAt(i));
  for (int i = 0; i <= panels.LastBodyPanelIndex(); ++i) {
    CPannello& panel = *panels.items[static_cast<size_t>(i)];
    for (int j = 0; j < panel.Centine.GetSize(); ++j) {
      CPanelSection& s = panel.Centine.items[static_cast<size_t>(j)]->Section;
      if (!s.IsTilted) continue;
      SectionListPair collected;
      CollectBayShapes(slots, [](const CAileronSlot& slot) -> const CQvxCurves& { return slot.CutList; },
                       panel, j, true, collected);
      s.MergeSlots(i, j, &collected);
    }
  }
  project->Blocchi.RemoveCutKinds(KindBit(CutKind::Slot));
  for (int i = 0; i < GetSize(); ++i) {
    result = GetAt(i)->MakeSlotCuts(*project, i) && result;
    advance();
  }
  return result;
}
