/*
 * Turns each station's fraction of the panel length into millimetres, edge points, directions and
 * a chord, and moves the stations to and from a settings file. UpdateFromFraction sets the
 * positions and then calls UpdateGeometry; ValidateAll runs this over the list and renames the
 * stations by index. A station reaches its panel, project and options through its owner pointer,
 * so one outside a list gets null from those getters and cannot be positioned. BuildRibHoles reads
 * the outlines held in Section, which therefore have to be built before it runs.
 */
#include "wing/station.h"

#include <numbers>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "wing/entity_geometry.h"
#include "wing/project_options.h"
#include "wing/section_pickers.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

namespace {
constexpr double kTiny = 1e-7;

// Wraps an angle into [-pi, pi). fmod keeps the sign of its argument, hence the added turn for
// negative results. 3.5 pi is shifted to 4.5 pi, reduced to 0.5 pi and returned as -0.5 pi. A
// non-finite angle becomes 0, which keeps NaN out of the sines and cosines.
double IntoMinusPiPi(double a) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a + std::numbers::pi, 2.0 * std::numbers::pi);
  if (a < 0) a += 2.0 * std::numbers::pi;
  return a - std::numbers::pi;
}
std::string AlleggsPrefix(int side) { return side == 0 ? "RibAlleggs0" : "RibAlleggs1"; }
std::string CustomizationPrefix(int side) { return side == 0 ? "RibCustomization0" : "RibCustomization1"; }

std::pair<double, double> XRange(const CQvxCurve& entity) {
  const CRectD box = entity.GetExtents();
  return {box.left, box.right};
}

// Without a live entity the range stays inverted, from +infinity to -infinity.
std::pair<double, double> XRange(const CQvxCurves& list) {
  double a = std::numeric_limits<double>::infinity(), b = -a;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CQvxCurve* e = list.GetAt(i);
    if (!e || e->IsErased()) continue;
    const auto [l, r] = XRange(*e);
    a = std::min(a, l);
    b = std::max(b, r);
  }
  return {a, b};
}
}  // namespace

std::string FormatCentinaLabel(int panelIndex, int stationIndex) {
  return platform::text::StrFormat("%c-%i", 'A' + panelIndex, stationIndex + 1);
}

CPannello* CCentina::GetPanel() const { return owner ? owner->GetPanel() : nullptr; }

CWingRecords* CCentina::GetProject() const {
  const CPannello* p = GetPanel();
  return p && p->owner ? p->owner->GetProject() : nullptr;
}

CProjectOptions* CCentina::GetOptions() const {
  const CPannello* p = GetPanel();
  return p && p->owner ? p->owner->GetOptions() : nullptr;
}

// Sets the fraction and the nominal position together; the applied position and the geometry stay
// old until UpdateFromFraction runs. At 250 mm in a 1000 mm panel the fraction is 0.25.
void CCentina::SetPosition(double mm) {
  const CPannello* p = GetPanel();
  if (!p || p->LunghezzaMM < kTiny) return;
  PosizioneDefPerc = mm / p->LunghezzaMM;
  PosizioneNominaleMM = mm;
}

double CCentina::GetNominalSpanPosition() const {
  const CPannello* p = GetPanel();
  return (p ? p->xInizioMM : 0.0) + PosizioneNominaleMM;
}

double CCentina::GetSpanPosition(bool fromCentre) const {
  const CPannello* p = GetPanel();
  double x = (p ? p->xInizioMM : 0.0) + PosizioneApplicataMM;
  if (fromCentre)
    if (const CProjectOptions* options = GetOptions()) x += options->DistanzaFraSemialiMM / 2.0;
  return x;
}

int CCentina::UpdateFromFraction() {
  const CPannello* p = GetPanel();
  if (!p || p->LunghezzaMM < kTiny || !GetOptions()) return 0;
  PosizioneApplicataMM = PosizioneNominaleMM = p->LunghezzaMM * PosizioneDefPerc;
  UpdateGeometry();
  return 1;
}

int CCentina::UpdateGeometry() {
  const CPannello* p = GetPanel();
  if (!p) return 0;
  const double x = GetSpanPosition(false);
  const bool le = PointOnCurveAtX(x, p->CurvaLE, PuntoLE);
  const bool te = PointOnCurveAtX(x, p->CurvaTE, PuntoTE);
  double fx, fy, angle;
  DirLE = p->CurvaLE.NearestPointAndTangent(PuntoLE.x, PuntoLE.y, fx, fy, angle) ? angle + std::numbers::pi : 0.0;
  DirTE = p->CurvaTE.NearestPointAndTangent(PuntoTE.x, PuntoTE.y, fx, fy, angle) ? angle : 0.0;
  Section.ChordMM = std::hypot(PuntoLE.x - PuntoTE.x, PuntoLE.y - PuntoTE.y);
  if (!std::isfinite(Section.ChordMM)) Section.ChordMM = std::numeric_limits<double>::infinity();
  DirLE = IntoMinusPiPi(DirLE);
  DirTE = IntoMinusPiPi(DirTE);
  // The mean needs both angles wrapped first: a leading-edge tangent of pi plus the half turn is 2
  // pi, which unwrapped would shift the result by pi / 2 although it means 0.
  DirRib = 0.75 * DirTE + 0.25 * DirLE;
  CosLE = std::cos(DirLE);
  SinLE = std::sin(DirLE);
  CosTE = std::cos(DirTE);
  SinTE = std::sin(DirTE);
  return le && te ? 1 : 0;
}

std::string CCentina::SectionName(const std::string& prefix, int index) {
  return platform::text::StrFormat("%s_Centina_#%i", prefix.c_str(), index);
}

void CCentina::Load(CSettingsFile& file, const std::string& prefix, int index, bool fullLoad,
                    LoadProblems& problems) {
  const std::string s = SectionName(prefix, index);
  stored_.Capture(file, s);
  // A missing id reads as 0, outside the stored range, so CCentine::Load replaces it.
  Id = file.GetInt(s, "Id", 0);
  if (fullLoad) ReadFiniteDouble(file, s, "PosizioneDefPerc", PosizioneDefPerc, problems);
  ReadFiniteDouble(file, s, "SpessoreMM0", SpessoreMM[0], problems);
  ReadFiniteDouble(file, s, "SpessoreMM1", SpessoreMM[1], problems);
  if (!fullLoad) return;
  ReadFiniteDouble(file, s, "AngleVertApplicato", Section.VerticalAngle, problems);
  Strategy.Load(file, s);
  for (int side = 0; side < 2; ++side) Alleggs[side].Load(file, s, AlleggsPrefix(side));
  for (int side = 0; side < 2; ++side) Customization[side].Load(file, s, CustomizationPrefix(side));
}

void CCentina::Save(CSettingsFile& file, const std::string& prefix, int index) const {
  const std::string s = SectionName(prefix, index);
  // The captured keys go first so that the current values written below have the last word.
  stored_.Write(file, s);
  file.WriteInt(s, "Id", Id);
  file.WriteDouble(s, "PosizioneDefPerc", PosizioneDefPerc);
  file.WriteDouble(s, "SpessoreMM0", SpessoreMM[0]);
  file.WriteDouble(s, "SpessoreMM1", SpessoreMM[1]);
  file.WriteDouble(s, "AngleVertApplicato", Section.VerticalAngle);
  Strategy.Save(file, s);
  // CShapes::Save drops invalid holes first, so a save works on copies.
  for (int side = 0; side < 2; ++side) CRibAlleggs(Alleggs[side]).Save(file, s, AlleggsPrefix(side));
  for (int side = 0; side < 2; ++side) Customization[side].Save(file, s, CustomizationPrefix(side));
}

const CQvxCurve& CCentina::GetOutline(int kind, int side) const {
  const CPanelSection& p = Section;
  const bool tilted = p.IsTilted != 0;
  side = side == 0 ? 0 : 1;
  switch (kind) {
    case 0: return tilted ? p.TiltedOutline : p.Outline;
    case 1: return tilted ? p.TiltedSheetedOutline[side] : p.SheetedOutline[side];
    case 2: return tilted ? p.TiltedLEOutline[side] : p.LEOutline[side];
    case 3: return tilted ? p.TiltedTEOutline[side] : p.TEOutline[side];
    default: return p.Outline;
  }
}

const CQvxCurves& CCentina::GetCurves(int kind, int side) const {
  const CPanelSection& p = Section;
  const bool tilted = p.IsTilted != 0;
  side = side == 0 ? 0 : 1;
  switch (kind) {
    case 4: return tilted ? p.TiltedSparOutlines[side] : p.SparOutlines[side];
    case 5: return tilted ? p.TiltedSlotOutlines[side] : p.SlotOutlines[side];
    case 6: return tilted ? p.TiltedHoleOutlines[side] : p.HoleOutlines[side];
    default: return p.SparOutlines[side];
  }
}

// Each span is stored as a point, its start in x and its end in y. The side must be 0 or 1 here;
// BuildRibHoles folds it before calling.
void CCentina::CollectHoleObstacles(int side) {
  CRibAlleggs& r = Alleggs[side];
  r.obstacleSpans.RemoveAll();
  for (const SectionListPair* pieces : {&Section.LEPieces, &Section.TEPieces, &Section.SparPieces, &Section.SlotPieces})
    for (int i = 0; i < (*pieces)[side].GetCount(); ++i) {
      const CQvxCurve* e = (*pieces)[side].GetAt(i);
      if (!e || e->IsErased() || !IsHoleObstacle(*e)) continue;
      const CRectD box = e->GetExtents();
      r.obstacleSpans.AddPoint(box.left, box.right);
    }
  // The web takes the thickness on both sides of its x: at 60 with thickness 3 the holes keep
  // clear of 57 to 63.
  if (r.APPLY_DBOX)
    r.obstacleSpans.AddPoint(Section.MaxThicknessX - r.ThicknessMM, Section.MaxThicknessX + r.ThicknessMM);
}

int CCentina::BuildRibHoles(int side) {
  side = side == 0 ? 0 : 1;
  CRibAlleggs& r = Alleggs[side];
  if (!r.AUTO) return 1;
  // The user's entry and exit choices outlive the regeneration, hole by hole.
  std::vector<CModoInOutTaglio> kept;
  for (const auto& hole : r.holes.items) kept.push_back(hole->InOut);
  r.holes.RemoveAll();
  r.UpdateThickness(Section.Outline.GetExtents().Height(), CurrentWingSettings().TollMM);
  CollectHoleObstacles(side);
  r.MergeObstacles();
  // The stages are measured untilted; the holes follow the rib as it is cut.
  const CQvxCurves& slots = Section.SlotOutlines[side];
  // A tilted set whose sheeted stage is not built yet leaves the plain one.
  const CQvxCurve& tilted = GetOutline(1, side);
  const CQvxCurve& sheeted = tilted.GetKind() != 0 ? tilted : Section.SheetedOutline[side];
  // The range to search comes from the slotted outlines when there are some, otherwise from the
  // untilted sheeted outline.
  const auto [a, b] = slots.GetCount() > 0 ? XRange(slots) : XRange(Section.SheetedOutline[side]);
  r.FindFreeSpans(a, b);
  r.BuildHoles(sheeted);
  // Choices are matched by list index, not by place on the rib. With three kept and five new holes
  // the last two keep their own settings; with fewer new holes the surplus choices are dropped.
  for (size_t i = 0; i < kept.size() && i < r.holes.items.size(); ++i) r.holes.items[i]->InOut = kept[i];
  return 1;
}

CCentina* CCentine::AddCentina() { return InsertCentinaAt(GetSize()); }

// An index out of range is clamped, so the station goes to the nearer end. The returned pointer
// survives later insertions and sorting because the list holds pointers, but not the station's
// removal.
CCentina* CCentine::InsertCentinaAt(int index) {
  index = std::clamp(index, 0, GetSize());
  auto c = std::make_unique<CCentina>();
  c->owner = this;
  c->Id = NextFreeId(items);
  return items.insert(items.begin() + index, std::move(c))->get();
}

int CCentine::MaxId() const {
  int m = 0;
  for (const auto& c : items) m = std::max(m, c->Id);
  return m;
}

int CCentine::IndexOfId(int id) const {
  for (int i = 0; i < GetSize(); ++i)
    if (items[i]->Id == id) return i;
  return -1;
}

CCentina* CCentine::FindById(int id) const {
  const int i = IndexOfId(id);
  return i < 0 ? nullptr : items[i].get();
}

void CCentine::RemoveById(int id) {
  const int i = IndexOfId(id);
  if (i >= 0) items.erase(items.begin() + i);
}

// Keeps the first and last station. The size test also protects lists of 0 or 1, where the two
// iterators would be crossed.
void CCentine::RemoveInner() {
  if (GetSize() > 2) items.erase(items.begin() + 1, items.end() - 1);
}

// Exchange sort over shrinking gaps: each gap is repeated until a pass swaps nothing, and gap 1
// comes last, which settles the order. Stations with equal fractions may change places: in 2a, 2b,
// 1, 3 the gap of 2 swaps 2a with 1 and leaves 2b before 2a.
void CCentine::SortByFraction() {
  const int n = GetSize();
  for (int gap = n / 2; gap >= 1; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (int i = 0; i + gap < n; ++i)
        if (items[i]->PosizioneDefPerc > items[i + gap]->PosizioneDefPerc) {
          std::swap(items[i], items[i + gap]);
          exchanged = true;
        }
    }
  }
}

int CCentine::ValidateAll(int panelIndex) {
  int result = 1;
  for (int i = 0; i < GetSize(); ++i) {
    if (!items[i]->UpdateFromFraction()) result = 0;
    items[i]->Nome = FormatCentinaLabel(panelIndex, i);
  }
  return result;
}

// Expects the list in order of applied position. With stations at 0, 100 and 200, each 3 thick, 98
// is refused, 103 is accepted because the distance must be below the thickness, and 150 goes in at
// index 2. The loop tests the station after the gap before stopping, so both neighbours count.
CCentina* CCentine::InsertAtPosition(double mm) {
  int at = GetSize();
  if (!items.empty()) {
    const CCentina& last = *items.back();
    if (mm > last.PosizioneApplicataMM) {
      if (std::abs(mm - last.PosizioneApplicataMM) < last.SpessoreMM[0]) return nullptr;
    } else {
      for (int i = 0; i < GetSize(); ++i) {
        if (std::abs(mm - items[i]->PosizioneApplicataMM) < items[i]->SpessoreMM[0]) return nullptr;
        if (items[i]->PosizioneApplicataMM > mm) {
          at = i;
          break;
        }
      }
    }
  }
  CCentina* c = InsertCentinaAt(at);
  c->Interpolated = 1;
  c->PosizioneNominaleMM = c->PosizioneApplicataMM = mm;
  const CPannello* p = GetPanel();
  if (p && p->LunghezzaMM >= 1e-7) c->PosizioneDefPerc = mm / p->LunghezzaMM;
  // With zero thickness this station refuses no later insertion near it.
  c->SpessoreMM[0] = c->SpessoreMM[1] = 0.0;
  c->Section.VerticalAngle = 0.0;
  c->Section.owner = GetPanel();
  c->UpdateGeometry();
  return c;
}

// Spreads the stations evenly, so the gaps come out below the spacing asked for: 0 to 250 at 100
// gives two stations, at 83.3 and 166.7. The result counts the attempts, including positions
// InsertAtPosition refuses.
int CCentine::InsertSpaced(double spacing, double start, double end) {
  if (end - start < spacing || !(spacing > 0.0)) return 0;
  const int count = static_cast<int>(std::abs(std::trunc((end - start) / spacing)));
  for (int i = 1; i <= count; ++i) InsertAtPosition(start + i * (end - start) / (count + 1));
  return count;
}

// Numbers stations from 0, unlike FormatCentinaLabel, and gives "X" for an index outside the list
// or a panel without an owner.
std::string CCentine::FormatName(int panelIndex, int stationIndex) const {
  const CPannello* p = GetPanel();
  if (stationIndex < 0 || stationIndex >= GetSize() || !p || !p->owner) return "X";
  return platform::text::StrFormat("%s-%i", p->owner->PanelName(panelIndex).c_str(), stationIndex);
}

void CCentine::Load(CSettingsFile& file, const std::string& prefix, bool fullLoad, LoadProblems& problems) {
  items.clear();
  const int n = ReadCount(file, prefix + "_Centine", "Num", kMaxStations, problems);
  for (int i = 0; i < n; ++i) AddCentina()->Load(file, prefix, i, fullLoad, problems);
  // Runs after the whole list is read, so a fresh id cannot clash with one stored further down: 1,
  // 4, 4, 0 becomes 1, 4, 5, 6.
  renumberedOnLoad = RenumberStoredIds(items, RepeatedIds::Renumber);
  if (!renumberedOnLoad.empty())
    problems.Add("[" + prefix + "] " + RenumberedIdsText(platform::text_id::kStationIdsRenumbered, renumberedOnLoad.size()));
}

void CCentine::Save(CSettingsFile& file, const std::string& prefix) const {
  file.WriteInt(prefix + "_Centine", "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) items[i]->Save(file, prefix, i);
}

void CCentine::CopyFrom(const CCentine& other) {
  items.clear();
  panel_ = other.panel_;
  for (const auto& c : other.items) items.push_back(std::make_unique<CCentina>(*c));
}

void CCentina::CopyHolesFrom(const CCentina& other) {
  Alleggs[0] = other.Alleggs[0];
  Alleggs[1] = other.Alleggs[1];
  Strategy.CopyFrom(other.Strategy);
  stored_ = other.stored_;
}

void CCentine::CopyHolesFrom(const CCentine& other) {
  if (items.empty()) {
    for (const auto& from : other.items) AddCentina()->CopyHolesFrom(*from);
    return;
  }
  if (items.size() != other.items.size()) return;
  for (size_t i = 0; i < items.size(); ++i) items[i]->CopyHolesFrom(*other.items[i]);
}

// Fractions, ids, thicknesses, holes and strategy carry over, while this list keeps its own panel.
// UpdateFromFraction has to run before positions or geometry are used. The other list must not be
// this one, since the items are cleared first.
void CCentine::CopySettingsFrom(const CCentine& other) {
  items.clear();
  for (const auto& from : other.items) {
    auto c = std::make_unique<CCentina>();
    *c = *from;
    // Positions, geometry, name and section content start afresh.
    const CCentina fresh;
    c->PosizioneNominaleMM = c->PosizioneApplicataMM = 0.0;
    c->PuntoLE = fresh.PuntoLE;
    c->PuntoTE = fresh.PuntoTE;
    c->DirLE = c->DirTE = c->DirRib = 0.0;
    c->CosLE = c->CosTE = 1.0;
    c->SinLE = c->SinTE = 0.0;
    // The tilt lives inside Section, so it is lifted out before the reset and put back after it.
    const double tilt = c->Section.VerticalAngle;
    c->Section = fresh.Section;
    c->Section.VerticalAngle = tilt;
    c->Nome.clear();
    c->Interpolated = 0;
    // The copied pointer still names the source list, and GetPanel goes through it.
    c->owner = this;
    items.push_back(std::move(c));
  }
}
