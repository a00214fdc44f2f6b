/*
 * Carries the common work of the edge elements: copying and storing their values, adding their
 * cuts to blocks, walking the stations and bays of their range, and drawing and measuring the made
 * shapes. The range runs from one panel and station index to another, both included. The shapes
 * sit in curve lists and are matched to panels and stations by the tags they carry, so the lists
 * must be filled before the bay walk, the drawings or the measuring give a useful result. A cut is
 * added to its block first and then either completed or taken out again.
 */
#include "wing_geometry/edge_element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/string_ids.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/plan_outline.h"
#include "wing_geometry/shape_helpers.h"
#include "wing_geometry/wing_parts.h"

namespace {

// A DistanzaFraSemialiMM up to this counts as zero.
constexpr double kTinyValue = 1e-7;

// The present value is passed as the default, and a NaN or infinity read from the file is dropped,
// so a finite value stays finite.
void ReadDouble(CSettingsFile& file, const std::string& section, const char* key, double& value) {
  const double read = file.GetDouble(section, key, value);
  if (std::isfinite(read)) value = read;
}

}  // namespace

CPannelli& ProjectPanels(CWingParts& project) { return project.Pannelli; }
CBlocchi& ProjectBlocks(CWingParts& project) { return project.Blocchi; }

CEdgeElement::CEdgeElement() : Nome(platform::LoadText(platform::text_id::kUnnamed)) {}

// Only the made shapes go; the element's values stay. Until shapes are made again, Add3DPieces and
// Add3DCutters return 0 and the plan outlines draw nothing.
void CEdgeElement::ClearCurves() {
  RibPieces.RemoveAll();
  CutLines.RemoveAll();
  EdgeSections.RemoveAll();
  Cutters.RemoveAll();
}

void CEdgeElement::CopyShared(const CEdgeElement& o) {
  // The cast limits this assignment to the base part. The other fields are copied one by one, so a
  // new stored value needs a line here, in LoadShared and in SaveShared.
  static_cast<CRangeElement&>(*this) = o;
  Nome = o.Nome;
  Sigla = o.Sigla;
  TipoPos = o.TipoPos;
  TAPERED = o.TAPERED;
  EXTENDED = o.EXTENDED;
  SizeMM0 = o.SizeMM0;
  SizeMM1 = o.SizeMM1;
  ThicknessMM = o.ThicknessMM;
  dyMM0 = o.dyMM0;
  dyMM1 = o.dyMM1;
  Angle0 = o.Angle0;
  Angle1 = o.Angle1;
  APPLY_TO_CENTINE = o.APPLY_TO_CENTINE;
  ModoInOut.CopyFrom(o.ModoInOut);
  Material.CopyFrom(o.Material);
  PlacementPoint[0] = o.PlacementPoint[0];
  PlacementPoint[1] = o.PlacementPoint[1];
  for (auto [to, from] : {std::pair{&RibPieces, &o.RibPieces}, std::pair{&CutLines, &o.CutLines},
                          std::pair{&EdgeSections, &o.EdgeSections}, std::pair{&Cutters, &o.Cutters}}) {
    // The target is emptied before the copying, so o must be another element: copying an element
    // onto itself would lose its shapes.
    to->RemoveAll();
    for (int i = 0; i < from->GetCount(); ++i) to->AddCopy(*from->GetAt(i), nullptr, -999);
  }
  // The copy keeps the same Id, so cuts it adds name the same element as those of o.
  Id = o.Id;
}

// The plain fields pass their present value as the default. The curve lists and PlacementPoint are
// not read here and keep what they held, so shapes have to be made anew to fit the loaded values.
void CEdgeElement::LoadShared(CSettingsFile& f, const std::string& s) {
  Id = f.GetInt(s, "Id", Id);
  f.GetString(Nome, s, "Nome", Nome);
  f.GetString(Sigla, s, "Sigla", Sigla);
  CRangeElement::Load(f, s);
  TipoPos = f.GetInt(s, "TipoPos", TipoPos);
  TAPERED = f.GetInt(s, "TAPERED", TAPERED);
  EXTENDED = f.GetInt(s, "EXTENDED", EXTENDED);
  ReadDouble(f, s, "SizeMM0", SizeMM0);
  ReadDouble(f, s, "SizeMM1", SizeMM1);
  ReadDouble(f, s, "ThicknessMM", ThicknessMM);
  ReadDouble(f, s, "dyMM0", dyMM0);
  ReadDouble(f, s, "dyMM1", dyMM1);
  ReadDouble(f, s, "Angle0", Angle0);
  ReadDouble(f, s, "Angle1", Angle1);
  APPLY_TO_CENTINE = f.GetInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  ModoInOut.Load(f, s);
  Material.Load(f, 0, s);
}

// The keys must match those of LoadShared, or a saved value is not found again. The base part,
// ModoInOut and Material write to the same section, so a new key must differ from theirs.
void CEdgeElement::SaveShared(CSettingsFile& f, const std::string& s) const {
  f.WriteInt(s, "Id", Id);
  f.WriteString(s, "Nome", Nome);
  f.WriteString(s, "Sigla", Sigla);
  CRangeElement::Save(f, s);
  f.WriteInt(s, "TipoPos", TipoPos);
  f.WriteInt(s, "TAPERED", TAPERED);
  f.WriteInt(s, "EXTENDED", EXTENDED);
  f.WriteDouble(s, "SizeMM0", SizeMM0);
  f.WriteDouble(s, "SizeMM1", SizeMM1);
  f.WriteDouble(s, "ThicknessMM", ThicknessMM);
  f.WriteDouble(s, "dyMM0", dyMM0);
  f.WriteDouble(s, "dyMM1", dyMM1);
  f.WriteDouble(s, "Angle0", Angle0);
  f.WriteDouble(s, "Angle1", Angle1);
  f.WriteInt(s, "APPLY_TO_CENTINE", APPLY_TO_CENTINE);
  ModoInOut.Save(f, s);
  Material.Save(f, 0, s);
}

// The cut joins the block's list at once, before it is known to work. The list owns it, and the
// caller passes it to FinishBayCut, which removes it on failure.
CTaglio* CEdgeElement::AddBayCut(CBlocco& block, CutKind kind, CWingParts& project, int elementIndex) const {
  CTaglio* cut = block.Tagli.AddNew();
  cut->Kind = kind;
  cut->ElementId = Id;
  cut->Name = Nome;
  cut->ElementIndex = elementIndex;
  cut->Modo.CopyFrom(ModoInOut);
  // The cut takes the element's ModoInOut, but not a resolvedMode the element may already hold.
  cut->Modo.resolvedMode = -1;
  cut->project = &project;
  return cut;
}

bool CEdgeElement::FinishBayCut(CBlocco& block, CTaglio& cut, bool made) const {
  // made brings in the caller's own result. Each step runs only if the one before succeeded, so a
  // cut that already failed is not interpolated.
  made = made && cut.InterpolateMaxKerf(block, IndPannelloFrom, IndCentinaFrom, IndPannelloTo, IndCentinaTo) &&
         cut.InterpolateKerfShift(block, IndPannelloFrom, IndCentinaFrom, IndPannelloTo, IndCentinaTo);
  if (!made) {
    auto& cuts = block.Tagli.items;
    // The list holds its cuts by smart pointer, so the cut may be destroyed here and must not be
    // used after a false return.
    cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [&](const auto& c) { return c.get() == &cut; }), cuts.end());
  }
  return made;
}

// Crossings 8 and 12 away from p with a DistanzaMM of 5 give 17. Without crossings the result is
// DistanzaMM alone.
double CEdgeElement::EntryReach(const CQvxCurve& cutter, const CQvxCurve& airfoil, const CPoint2D& p) const {
  CPointArray crossings;
  cutter.Intersect(airfoil, crossings, false);
  double r = 0.0;
  for (int i = 0; i < crossings.GetSize(); ++i) r = std::max(r, std::hypot(crossings[i].x - p.x, crossings[i].y - p.y));
  return r + ModoInOut.DistanzaMM;
}

void CEdgeElement::SetLineEntryPath(CQvxCurve& cutter, const CQvxCurve& airfoil, const CPoint2D& m,
                                    const CPoint2D& a, const CPoint2D& b) const {
  using element_shapes::Add;
  using element_shapes::Unit;
  const double r = EntryReach(cutter, airfoil, m);
  // Both entry points use the same reach from m, taken from the farthest crossing with the
  // airfoil, whatever the distances of a and b.
  const CPoint2D e1 = Add(m, Unit(m, a), r), e2 = Add(m, Unit(m, b), r);
  CPointArray& path = cutter.Work().sourcePoints;
  // Earlier points are dropped, so a repeated call does not lengthen the path. It runs from e1 to
  // e2 and back, ending where it began.
  path.RemoveAll();
  path.Add(e1);
  path.Add(e2);
  path.Add(e1);
}

void CEdgeElement::ForEachStationSide(CPannelli& panels, const CCentina& first,
                                      const StationSideVisit& visit) const {
  const double s0 = first.GetSpanPosition(false);
  for (int p = IndPannelloFrom; p <= IndPannelloTo && p < panels.GetSize(); ++p) {
    CPannello& panel = *panels.items[static_cast<size_t>(p)];
    // Only the first and last panel of the range use its station indices; panels between them are
    // walked from end to end.
    const int from = p == IndPannelloFrom ? IndCentinaFrom : 0;
    const int to = p == IndPannelloTo ? IndCentinaTo : panel.Centine.GetSize() - 1;
    for (int j = from; j <= to && j < panel.Centine.GetSize(); ++j) {
      const CCentina& station = *panel.Centine.items[static_cast<size_t>(j)];
      // Span distance from the station passed as first, so t is 0 at that station.
      const double t = station.GetSpanPosition(false) - s0;
      const bool firstOfRange = p == IndPannelloFrom && j == IndCentinaFrom;
      const bool lastOfRange = p == IndPannelloTo && j == IndCentinaTo;
      // Side 0 is the bay before the station and side 1 the bay after it. The range's first
      // station skips side 0 and its last skips side 1: stations 2 to 4 of one panel give (2, 1),
      // (3, 0), (3, 1), (4, 0), and a range of one station gives nothing. At a joint between
      // panels both sides are visited, so the visitor has to cope with a side that has no bay in
      // its panel.
      for (int k = firstOfRange ? 1 : 0; k <= (lastOfRange ? 0 : 1); ++k) visit(panel, station, t, k);
    }
  }
}

int CEdgeElement::ForEachBay(CWingParts& project, const BayVisit& visit) const {
  CPannelli& panels = project.Pannelli;
  for (int p = IndPannelloFrom; p <= IndPannelloTo; ++p) {
    // A panel index out of range, or a bay without a block, ends the walk with 0. Bays before it
    // have been visited by then, so a caller that gets 0 may hold partial results.
    if (p < 0 || p >= panels.GetSize()) return 0;
    const CPannello& panel = *panels.items[static_cast<size_t>(p)];
    const int from = p == IndPannelloFrom ? IndCentinaFrom : 0;
    const int to = p == IndPannelloTo ? IndCentinaTo : panel.Centine.GetSize() - 1;
    // Bay j lies between stations j and j + 1, so stations 2 to 4 give bays 2 and 3.
    for (int j = from; j < to; ++j) {
      CBlocco* block = project.Blocchi.FindByPanelSplit(p, j);
      if (!block) return 0;
      const CCentina& root = *panel.Centine.items[static_cast<size_t>(j)];
      const CCentina& tip = *panel.Centine.items[static_cast<size_t>(j + 1)];
      // The root's side 1 and the tip's side 0 are the shapes facing this bay. Either may be null,
      // and visit gets them unchecked.
      const BayShapes bay{{FindTaggedShape(Cutters, panel, root, 1), FindTaggedShape(Cutters, panel, tip, 0)},
                          {FindTaggedShape(EdgeSections, panel, root, 1), FindTaggedShape(EdgeSections, panel, tip, 0)}};
      visit(*block, bay);
    }
  }
  return 1;
}

int CEdgeElement::IsExtendedToCentre(const CWingParts& project) const {
  // EXTENDED alone is not enough: the range must also start at the first station of the first
  // panel, and DistanzaFraSemialiMM must be above zero.
  return EXTENDED && project.DistanzaFraSemialiMM > kTinyValue && IndPannelloFrom == 0 && IndCentinaFrom == 0;
}

namespace {

constexpr Colorref kCentrePieceColour = 0xFF0000;
constexpr Colorref kCentreCutterColour = 0x0000FF;

}  // namespace

int CEdgeElement::Add3DPieces(Part3D& part, CWingParts& project) const {
  // 0 says that no shapes have been made. An element that does not extend to the centre adds
  // nothing here and still returns 1.
  if (EdgeSections.GetCount() == 0) return 0;
  if (!IsExtendedToCentre(project)) return 1;
  const double planAngle = ExtensionPlanAngle(project), dihedralAngle = ExtensionDihedralAngle(project);
  const auto carry = [&](const CQvxCurve& shape, bool region, const std::string& name) {
    AddRootJointPreview(part, project, shape, planAngle, dihedralAngle, false, kCentrePieceColour, name, region,
                        false);
  };
  const CentreSection style = CentreSectionStyle();
  // Entry 0 of a list stands for the centre, so the order in which the lists are filled matters.
  // The edge section takes the place of the rib piece when the style asks for it or there are no
  // rib pieces.
  if (!style.only && RibPieces.GetCount() > 0) {
    carry(*RibPieces.GetAt(0), true, Nome);
    if (CutLines.GetCount() > 0) carry(*CutLines.GetAt(0), false, Nome);
  } else {
    carry(*EdgeSections.GetAt(0), style.region, Nome + style.suffix);
  }
  return 1;
}

int CEdgeElement::Add3DCutters(Part3D& part, CWingParts& project) const {
  if (EdgeSections.GetCount() == 0) return 0;
  // Missing cutters are no failure, unlike missing edge sections. Only the first cutter is carried
  // over, and not as a region.
  if (!IsExtendedToCentre(project) || Cutters.GetCount() == 0) return 1;
  AddRootJointPreview(part, project, *Cutters.GetAt(0), ExtensionPlanAngle(project), ExtensionDihedralAngle(project),
                      false, kCentreCutterColour, Nome, false, false);
  return 1;
}

double CEdgeElement::ExtensionDihedralAngle(const CWingParts& project) const {
  const double dihedral = project.Pannelli.GetSize() > 0 ? project.Pannelli.items.front()->DiedroAngolo : 0.0;
  // Half a turn reverses the direction, so the extension runs away from the first panel. A
  // dihedral of 0, also used when there are no panels, gives pi.
  return dihedral + std::numbers::pi;
}

void CEdgeElement::DrawPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                   bool highlighted) const {
  DrawOutline(project, collection, layer, highlighted, false);
}

void CEdgeElement::DrawDevelopedPlanOutline(const CWingParts& project, CQvxCurves& collection, int layer,
                                            bool highlighted) const {
  // Differs from DrawPlanOutline only in converting each station's span position with
  // ToDevelopedSpan.
  DrawOutline(project, collection, layer, highlighted, true);
}

void CEdgeElement::DrawOutline(const CWingParts& project, CQvxCurves& collection, int layer, bool highlighted,
                               bool developed) const {
  if (EdgeSections.GetCount() < 2) return;
  const bool extended = IsExtendedToCentre(project) != 0;
  // Negative because the extension lies before span 0: a DistanzaFraSemialiMM of 20 gives -10.
  const double half = -project.DistanzaFraSemialiMM / 2.0;
  const double slope = std::tan(ExtensionPlanAngle(project));
  std::vector<PlanPlace> places;
  for (int i = 0; i < EdgeSections.GetCount(); ++i) {
    const CQvxCurve& e = *EdgeSections.GetAt(i);
    const CEntityWork* w = e.FindWork();
    const CPannello* panel = w ? project.Pannelli.FindById(w->panelKey) : nullptr;
    const CCentina* station = panel ? panel->Centine.FindById(w->stationKey) : nullptr;
    // One section whose panel or station is no longer found drops the whole outline, rather than
    // joining its neighbours across the gap.
    if (!station) return;
    const double span = station->GetSpanPosition(false);
    places.push_back({developed ? panel->ToDevelopedSpan(span) : span, station->PuntoLE.y, e.GetExtents()});
  }
  AddPlanOutline(places, extended, half, slope, collection, layer,
                 highlighted ? element_shapes::kPlanHighlightFill : element_shapes::kPlanFill,
                 element_shapes::kPlanTransparency);
}

CEdgeElement::LoftMeasure CEdgeElement::MeasureLoft(const CWingParts& project,
                                                    double (*placeOf)(const CCentina&, const CRectD&)) const {
  LoftMeasure m;
  const CPannelli& panels = project.Pannelli;
  for (int p = 0; p <= panels.LastBodyPanelIndex(); ++p) {
    const CPannello& panel = *panels.items[static_cast<size_t>(p)];
    const double slope = std::tan(panel.DiedroAngolo);
    // Each panel starts afresh, so nothing is measured between the last station of one and the
    // first of the next. A station without a piece is skipped, and the pieces around it are joined
    // directly.
    bool havePrevious = false;
    double prevSpan = 0.0, prevY = 0.0, prevArea = 0.0;
    // The stations come from CentineCopy, so the pieces must carry the ids used in that list.
    for (const auto& station : panel.CentineCopy.items) {
      const CQvxCurve* piece = FindTaggedShape(RibPieces, panel, *station, 0);
      // Side 1 serves a station that has a piece on that side only; a station with both counts
      // once, by side 0.
      if (!piece) piece = FindTaggedShape(RibPieces, panel, *station, 1);
      if (!piece) continue;
      const double span = station->GetSpanPosition(false);
      // The caller's placeOf picks the y through which the length is measured.
      const double y = placeOf(*station, piece->GetExtents());
      const double area = piece->GetArea();
      if (havePrevious) {
        const double t = span - prevSpan, u = t * slope, v = y - prevY;
        // Distance in space from the span step t, the rise u by the dihedral and the shift v in y:
        // t = 30, u = 0 and v = 40 give 50.
        const double d = std::sqrt(u * u + v * v + t * t);
        // Volume of a frustum with d as its height: areas of 100 and 400 with d = 30 give (100 +
        // 400 + 200) * 30 / 3 = 7000.
        m.volume += (area + prevArea + std::sqrt(area * prevArea)) * d / 3.0;
        m.length += d;
      }
      havePrevious = true;
      prevSpan = span;
      prevY = y;
      prevArea = area;
    }
  }
  return m;
}
