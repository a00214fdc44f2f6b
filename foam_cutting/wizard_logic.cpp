/*
 * Holds the decisions behind the foam cutting wizard, free of any widget code. Blocks are copied
 * from the project's list into BlocchiToCut, given kerfs, speeds and strategies, ordered, turned
 * into carriage paths, placed between the carriages and written as G-code for a controller
 * program. The functions work directly on the project, and after a change to kerf or strategy the
 * paths must be computed again, the kerf first. Many accepted values also go to the settings file
 * as the next defaults. The range tables give the limits of the edits by control id.
 */
#include "foam_cutting/wizard_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/cad_drawing.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/job_paths.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"

namespace foam_wizard {

namespace tid = platform::text_id;
using platform::text::StrFormat;

namespace {

std::string LengthWithUnit(double mm) { return g_pUnits()->FormatLengthWithUnit(mm, 2, 3); }

// Returns null for an index outside the list, so callers use it both as lookup and as validity
// test.
CBlocco* BlockAt(const CBlocchi& blocks, int i) {
  return i >= 0 && i < blocks.GetSize() ? blocks.GetAt(i) : nullptr;
}

}  // namespace

// ---- page 1 ------------------------------------------------------------------------------

std::string BlockLengthText(const CBlocco& block) { return LengthWithUnit(block.GetLength()); }

// Appends a copy of an available block to the cutting list, so the same source can be added
// several times, for example once as left and once as right. Returns false, changing nothing, when
// the index is out of range.
bool AddBlockToCut(CProgetto& project, int available, bool left, bool inverted) {
  const CBlocco* source = BlockAt(project.Blocchi, available);
  if (!source) return false;
  CBlocco& b = *project.BlocchiToCut.AddNew();
  b.CopyFrom(*source);
  // These fields are set after CopyFrom so that nothing copied from the source can override them.
  // IndiceOriginale is the link back to the source: TargetBlocks treats blocks with the same value
  // as brothers.
  b.project = &project;
  b.TOP_DOWN = inverted ? 1 : 0;
  b.LEFT = left ? 1 : 0;
  b.IndiceOriginale = available;
  b.SetStrategy(b.GetRootStationStrategy());
  // The order holds positions in BlocchiToCut, so a change to that list makes it stale. It is
  // emptied here because PrepareCuttingOrder compares only the sizes: one deletion followed by one
  // addition would leave the size equal and the old order in use.
  project.FoamJob.IndiciBlocchiToCut.clear();
  return true;
}

bool DeleteBlockToCut(CProgetto& project, int index) {
  auto& items = project.BlocchiToCut.items;
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  // Erasing moves the later blocks down by one, so any index past this one that a caller still
  // holds now means another block.
  items.erase(items.begin() + index);
  project.FoamJob.IndiciBlocchiToCut.clear();
  return true;
}

void DeleteAllBlocksToCut(CProgetto& project) {
  project.BlocchiToCut.RemoveAll();
  project.FoamJob.IndiciBlocchiToCut.clear();
}

// Reports the first problem found, in a fixed order: lengths are compared only once the geometry
// is valid and there is at least one block.
Page1Check CheckBlocksToCut(const CProgetto& project, bool geometryValid) {
  if (!geometryValid) return Page1Check::GeometryInvalid;
  if (project.BlocchiToCut.GetSize() == 0) return Page1Check::NoBlocks;
  if (!project.BlocchiToCut.HaveEqualLengths(1.0)) return Page1Check::UnequalLengths;
  return Page1Check::Ok;
}

void PrepareCuttingOrder(CProgetto& project) {
  auto& order = project.FoamJob.IndiciBlocchiToCut;
  const int n = project.BlocchiToCut.GetSize();
  // An order of the right size is kept, so the user's own sequence survives coming back to the
  // page. Otherwise it is rebuilt as 0, 1, 2 and so on.
  if (!order.empty() && static_cast<int>(order.size()) != n) order.clear();
  if (order.empty())
    for (int i = 0; i < n; ++i) order.push_back(i);
}

// ---- machine dimensions -----------------------------------------------------------------------

const char* MachineSection(bool sideShaping) {
  // Two sections let the main job and the side shaping job remember different machines.
  return sideShaping ? "C3DPreviewSettingSideShaping" : "C3DPreviewSetting";
}

MachineDimensions LoadMachineDimensions(bool sideShaping) {
  CSettingsFile file;
  const char* s = MachineSection(sideShaping);
  MachineDimensions d;
  // The struct's own initial values serve as defaults, so a key absent from the settings leaves
  // the field as constructed. The key names must match those in SaveMachineDimensions.
  d.MaterialThicknessMM = file.GetDouble(s, "MaterialThicknessMM", d.MaterialThicknessMM);
  d.DistanzaCarrelliMM = file.GetDouble(s, "DistanzaCarrelliMM", d.DistanzaCarrelliMM);
  d.MaxXCarrelloMM = file.GetDouble(s, "MaxXCarrelloMM", d.MaxXCarrelloMM);
  d.MaxYCarrelloMM = file.GetDouble(s, "MaxYCarrelloMM", d.MaxYCarrelloMM);
  return d;
}

void SaveMachineDimensions(bool sideShaping, const MachineDimensions& d) {
  CSettingsFile file;
  const char* s = MachineSection(sideShaping);
  file.WriteDouble(s, "MaterialThicknessMM", d.MaterialThicknessMM);
  file.WriteDouble(s, "DistanzaCarrelliMM", d.DistanzaCarrelliMM);
  file.WriteDouble(s, "MaxXCarrelloMM", d.MaxXCarrelloMM);
  file.WriteDouble(s, "MaxYCarrelloMM", d.MaxYCarrelloMM);
}

std::optional<std::string> MachineDistanceRefusal(const MachineDimensions& d, bool lengthEditable,
                                                  double minDistanceMM) {
  // An empty result means the distance is accepted. The 1e-7 forgives rounding: with a minimum of
  // 1000 mm a distance of 1000 passes, while 999.9 gives the message.
  if (lengthEditable || minDistanceMM - 1e-7 <= d.DistanzaCarrelliMM) return std::nullopt;
  return platform::FormatText(tid::kCarriageDistanceTooShort, LengthWithUnit(minDistanceMM));
}

// ---- page 2 ------------------------------------------------------------------------------

int BlockItemData(int block) { return (block + 1) * kTreeStride; }
// A tree item packs block and kind into one integer: the quotient by kTreeStride is the block plus
// one, the remainder the kind. Remainder 0 is the block itself, kExternalSurfaces its outer
// surfaces, and any other value a cut plus one.
int ExternalItemData(int block) { return (block + 1) * kTreeStride + kExternalSurfaces; }
// Works only while cut + 1 stays below kTreeStride and differs from kExternalSurfaces; otherwise
// the item would decode as another block or as the outer surfaces.
int CutItemData(int block, int cut) { return (block + 1) * kTreeStride + cut + 1; }

// Reverses the three encoders above. Block 1, cut 2 is stored as 2 * kTreeStride + 3 and comes
// back as block 1 with remainder 3, so cut 2. A block item has remainder 0 and gets cut -1, which
// ApplyKerfToItem reads as the whole block. Data 0 gives block -1, which no lookup accepts.
TreeItemRef DecodeTreeItem(int data) {
  TreeItemRef r;
  r.block = data / kTreeStride - 1;
  const int rest = data % kTreeStride;
  if (rest == kExternalSurfaces)
    r.external = true;
  else
    r.cut = rest - 1;
  return r;
}

std::string BlockTreeLabel(const CBlocco& block, int position) {
  const CUnitsOfMeasure& u = *g_pUnits();
  return StrFormat("%s - cs=%s, rs=%s", block.GetDisplayName(position).c_str(),
                   u.FormatSpeedWithUnit(block.Speed1MM_Sec, 2, 2).c_str(),
                   u.FormatSpeedWithUnit(block.Speed2MM_Sec, 2, 2).c_str());
}

std::string ExternalTreeLabel(const CBlocco& block) {
  return platform::LoadText(tid::kExternalSurfaces) +
         StrFormat(" - kr=%s, kt=%s", LengthWithUnit(block.KerfMM[0]).c_str(), LengthWithUnit(block.KerfMM[1]).c_str());
}

std::string CutTreeLabel(const CTaglio& cut) {
  // The figures come from LimitedKerf, not from the KerfMM that SetCutKerf stores, so the label
  // need not repeat what the user typed.
  return StrFormat("%s - kr=%s, kt=%s", cut.GetLabel().c_str(), LengthWithUnit(cut.LimitedKerf(0)).c_str(),
                   LengthWithUnit(cut.LimitedKerf(1)).c_str());
}

std::string CutMaxKerfText(const CTaglio& cut) {
  const double tol = KerfOptions::Current().tolerance;
  // The text is empty only when both ends are within the tolerance; if one end exceeds it, both
  // values are shown.
  if (cut.MaxKerfMM[0] <= tol && cut.MaxKerfMM[1] <= tol) return {};
  const CUnitsOfMeasure& u = *g_pUnits();
  return StrFormat(platform::LoadText(tid::kCutMaxKerf).c_str(), u.FormatValue(cut.MaxKerfMM[0]).c_str(),
                   u.FormatValue(cut.MaxKerfMM[1]).c_str(), u.LengthUnitAbbrev().c_str());
}

namespace {
// A kerf is the half width the wire burns: a few millimetres at most; past
// 25 mm no wire cuts a wing piece (over 5 mm is unusual). A wire never runs
// slower than the least speed the job keeps, nor cuts foam faster than
// 100 mm/s. The speed edits show the user's speed unit with two decimals, so
// the limits go into it, the least one up to what the edit can show.
constexpr double kDialogMaxKerfMM = 25.0, kDialogUsualKerfMM = 5.0, kDialogMaxSpeedMMs = 100.0;
constexpr double kLeastSpeedMMs = 0.01;
platform::ValueRange ShownSpeedRange() {
  constexpr double kShownSteps = 100.0;  // two decimals
  // Rounds the limit up to the next hundredth in the shown unit. If 0.01 mm/s became 0.001 in that
  // unit, 0.1 steps would round up to 1 and the limit would be 0.01; rounding down would allow
  // zero. Subtracting 1e-9 stops floating-point noise just above a whole step from adding another.
  const double least = std::ceil(g_pUnits()->SpeedToDisplay(kLeastSpeedMMs) * kShownSteps - 1e-9) / kShownSteps;
  return {least, g_pUnits()->SpeedToDisplay(kDialogMaxSpeedMMs), std::numeric_limits<double>::infinity()};
}
// No foam cutting machine is wider or longer than 5 m; a foam block over
// 2 m is unusual.
constexpr double kMaxMachineMM = 5000.0, kUsualFoamMM = 2000.0;
}  // namespace

// Built anew on each call, unlike the static tables below, because the speed limits depend on the
// unit the user has selected at that moment.
std::vector<platform::FieldRange> SpeedKerfPageRanges() {
  const platform::ValueRange kerf{0.0, kDialogMaxKerfMM, kDialogUsualKerfMM};
  return {{1809, ShownSpeedRange()}, {1811, ShownSpeedRange()}, {1813, ShownSpeedRange()},
          {1804, kerf},              {1805, kerf}};
}

std::vector<platform::FieldRange> SmartKerfRanges() {
  const platform::ValueRange kerf{0.0, kDialogMaxKerfMM, kDialogUsualKerfMM};
  return {{1237, kerf}, {1238, kerf}, {1809, ShownSpeedRange()}, {1816, ShownSpeedRange()}};
}

std::vector<platform::FieldRange> JobStrategyRanges() {
  const platform::ValueRange offset{0.0, kMaxMachineMM, kUsualFoamMM};
  return {{1874, offset},
          {1873, offset},
          {1875, {0.0, kDialogMaxKerfMM, kDialogUsualKerfMM}},
          {1876, ShownSpeedRange()},
          {1877, ShownSpeedRange()}};
}

// Fixed millimetre limits, so the table is built once and returned by reference. The carriage
// distance, 1492, is not in it: MachineDistanceRefusal tests that one.
const std::vector<platform::FieldRange>& MachineRanges() {
  static const std::vector<platform::FieldRange> ranges = {{1089, {0.0, kMaxMachineMM, kUsualFoamMM}},
                                                           {1493, {0.0, kMaxMachineMM, kUsualFoamMM}},
                                                           {1494, {0.0, kMaxMachineMM, kUsualFoamMM}}};
  return ranges;
}

const std::vector<platform::FieldRange>& FoamSizeRanges() {
  static const std::vector<platform::FieldRange> ranges = {
      {1839, {0.0, kMaxMachineMM, kUsualFoamMM}},
      {1841, {0.0, kMaxMachineMM, kUsualFoamMM}},
      {1843, {0.0, kMaxMachineMM, kUsualFoamMM}}};
  return ranges;
}

const std::vector<platform::FieldRange>& PlacementRanges() {
  // The two distances keep each other within the carriages as they are
  // typed: they need no range of their own.
  constexpr double kAny = std::numeric_limits<double>::infinity();
  // The infinite third value means that no number inside the limits counts as unusual.
  static const std::vector<platform::FieldRange> ranges = {
      {1662, {0.0, kMaxMachineMM, kAny}},
      {1663, {-kMaxMachineMM, kMaxMachineMM, kAny}}};
  return ranges;
}

// Raises the three speeds to the least allowed, stores everything as the defaults for blocks and
// returns the corrected values. Callers should apply the returned copy, since a typed speed of 0
// comes back as 0.01. The kerfs pass through unchanged.
SpeedKerfValues AcceptSpeedKerf(SpeedKerfValues v) {
  v.cutting = std::max(v.cutting, kLeastSpeedMMs);
  v.returning = std::max(v.returning, kLeastSpeedMMs);
  v.outFoam = std::max(v.outFoam, kLeastSpeedMMs);
  CSettingsFile file;
  const char* s = CBlocco::kDefaultsSection;
  file.WriteDouble(s, "KerfMM0", v.kerfRoot);
  file.WriteDouble(s, "KerfMM1", v.kerfTip);
  file.WriteDouble(s, "Speed1MM_Sec", v.cutting);
  file.WriteDouble(s, "Speed2MM_Sec", v.returning);
  file.WriteDouble(s, "SpeedFastMM_Sec", v.outFoam);
  return v;
}

// Lists the blocks a change applies to: the block alone, or with brothers every block copied from
// the same source, itself included, in list order. With sources 0, 1, 0, asking for block 2 and
// its brothers gives 0 and 2. An invalid index gives an empty list.
std::vector<int> TargetBlocks(const CBlocchi& blocks, int block, bool brothers) {
  const CBlocco* b = BlockAt(blocks, block);
  if (!b) return {};
  if (!brothers) return {block};
  std::vector<int> out;
  for (int i = 0; i < blocks.GetSize(); ++i)
    if (blocks.GetAt(i)->IndiceOriginale == b->IndiceOriginale) out.push_back(i);
  return out;
}

// Only stores the speeds; indices outside the list are skipped.
void ApplySpeeds(CBlocchi& blocks, const std::vector<int>& targets, const SpeedKerfValues& v) {
  for (const int i : targets)
    if (CBlocco* b = BlockAt(blocks, i)) {
      b->Speed1MM_Sec = v.cutting;
      b->Speed2MM_Sec = v.returning;
      b->SpeedFastMM_Sec = v.outFoam;
    }
}

namespace {

// Sets the kerf of one cut, or with sameElements of each cut of the same Kind and ElementIndex in
// the whole cutting list, whether or not its block is a brother. Returns false for an invalid
// block or cut, or if applying the kerf failed anywhere.
bool SetCutKerf(CProgetto& project, int block, int cut, const SpeedKerfValues& v, bool sameElements) {
  CBlocchi& blocks = project.BlocchiToCut;
  CBlocco* b = BlockAt(blocks, block);
  if (!b || cut < 0 || cut >= b->Tagli.GetSize()) return false;
  const CTaglio& chosen = *b->Tagli.GetAt(cut);
  bool ok = true;
  for (int i = 0; i < blocks.GetSize(); ++i) {
    CBlocco& other = *blocks.GetAt(i);
    for (int c = 0; c < other.Tagli.GetSize(); ++c) {
      CTaglio& t = *other.Tagli.GetAt(c);
      const bool same = sameElements ? (t.Kind == chosen.Kind && t.ElementIndex == chosen.ElementIndex)
                                     : (&t == &chosen);
      if (!same) continue;
      t.KerfMM = {v.kerfRoot, v.kerfTip};
      // ApplyKerf stands before the && so that it still runs for the remaining cuts after one has
      // failed. The same order is used throughout the functions below.
      ok = t.ApplyKerf(other, false) && ok;
    }
  }
  return ok;
}

bool SetExternalKerf(CBlocco& b, int index, const SpeedKerfValues& v) {
  // The kerf must be stored first, as the call below receives only the block's index and a flag,
  // not the new values.
  b.KerfMM = {v.kerfRoot, v.kerfTip};
  return b.ApplyKerfExternal(index, false);
}

}  // namespace

// Applies a kerf to what the tree item stands for: the outer surfaces, one cut, or the surfaces
// and all cuts of a block. The cut number is reused as it is for each brother, and one without a
// cut at that position makes the result false.
bool ApplyKerfToItem(CProgetto& project, const TreeItemRef& item, const SpeedKerfValues& v, bool brothers,
                     bool sameElements) {
  bool ok = true;
  for (const int t : TargetBlocks(project.BlocchiToCut, item.block, brothers)) {
    CBlocco& b = *project.BlocchiToCut.GetAt(t);
    if (item.external) {
      ok = SetExternalKerf(b, t, v) && ok;
    } else if (item.cut >= 0) {
      ok = SetCutKerf(project, t, item.cut, v, sameElements) && ok;
    } else {
      ok = SetExternalKerf(b, t, v) && ok;
      // With sameElements each of these calls also reaches matching cuts in blocks outside the
      // targets.
      for (int c = 0; c < b.Tagli.GetSize(); ++c) ok = SetCutKerf(project, t, c, v, sameElements) && ok;
    }
  }
  // The paths are computed even if a kerf failed, so that they follow whatever was changed.
  return ComputeCuttingPaths(project) && ok;
}

bool ApplyKerfToAllItems(CProgetto& project, const SpeedKerfValues& v) {
  // Every item gets the same values, so the same-element rule changes nothing here.
  for (const auto& b : project.BlocchiToCut.items) {
    b->KerfMM = {v.kerfRoot, v.kerfTip};
    for (const auto& t : b->Tagli.items) t->KerfMM = {v.kerfRoot, v.kerfTip};
  }
  // One recomputation after all values are stored, instead of one for each item.
  return RecomputeKerfAndPaths(project);
}

bool ApplyStrategyToBlock(CProgetto& project, int block, const CCuttingStrategy& s, bool brothers) {
  // An invalid block gives no targets, so no strategy changes, but the recomputation below still
  // runs.
  for (const int t : TargetBlocks(project.BlocchiToCut, block, brothers)) project.BlocchiToCut.GetAt(t)->SetStrategy(s);
  return RecomputeKerfAndPaths(project);
}

// Copies an entry/exit mode to one cut, or to all cuts of the same kind and element in the list,
// then rebuilds the paths. Kerfs are not touched, so they need no new computation here.
bool ApplyEntryExitToCut(CProgetto& project, int block, int cut, const CModoInOutTaglio& m, bool sameElements) {
  CBlocchi& blocks = project.BlocchiToCut;
  CBlocco* b = BlockAt(blocks, block);
  if (!b || cut < 0 || cut >= b->Tagli.GetSize()) return false;
  const CTaglio& chosen = *b->Tagli.GetAt(cut);
  const CutKind kind = chosen.Kind;
  const int element = chosen.ElementIndex;
  for (const auto& other : blocks.items)
    for (const auto& t : other->Tagli.items) {
      const bool same = sameElements ? (t->Kind == kind && t->ElementIndex == element) : (t.get() == &chosen);
      if (!same) continue;
      // Copied field by field, so anything else held in the cut's Modo keeps its value.
      t->Modo.Modo = m.Modo;
      t->Modo.ApplyResynch = m.ApplyResynch;
      t->Modo.DistanzaMM = m.DistanzaMM;
      t->Modo.FilterOff = m.FilterOff;
    }
  return ComputeCuttingPaths(project);
}

bool RecomputeKerfAndPaths(CProgetto& project) {
  // The kerf comes first because the paths are built from the kerfed outlines. Its result is kept
  // in a variable and tested last, so a kerf failure does not stop the paths from being computed.
  const bool kerf = project.BlocchiToCut.ApplyKerfAll();
  return ComputeCuttingPaths(project) && kerf;
}

// ---- smart kerf --------------------------------------------------------------------------

namespace {
constexpr const char* kSmartKerfSection = "DialSmartKerf";

// Adds up the segments between successive points without closing the outline; fewer than two
// points give 0.
double OutlineLength(const CPointArray& points) {
  double l = 0.0;
  for (int i = 1; i < points.GetSize(); ++i) l += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return l;
}
}  // namespace

// Only these three choices are remembered between sessions; the mean kerf and the speeds are not.
// On first use they are the longer side as reference (2), a 0.5 mm wire and the square root law
// (1).
void SmartKerfSettings::Load() {
  CSettingsFile file;
  SpeedReference = file.GetInt(kSmartKerfSection, "TipoKerf", 2);
  WireDiameter = file.GetDouble(kSmartKerfSection, "WireDiameterMM", 0.5);
  Progression = file.GetInt(kSmartKerfSection, "TipoProgressione", 1);
}

void SmartKerfSettings::Save() const {
  CSettingsFile file;
  file.WriteInt(kSmartKerfSection, "TipoKerf", SpeedReference);
  file.WriteDouble(kSmartKerfSection, "WireDiameterMM", WireDiameter);
  file.WriteInt(kSmartKerfSection, "TipoProgressione", Progression);
}

void ClampSmartKerfInput(SmartKerfSettings& s) {
  s.MeanKerf = std::max(s.MeanKerf, 0.05);
  s.CuttingSpeed = std::max(s.CuttingSpeed, kLeastSpeedMMs);
  s.ReturningSpeed = std::max(s.ReturningSpeed, kLeastSpeedMMs);
}

// The exponent sets how strongly a shorter side, which the wire crosses more slowly, widens its
// kerf. At half the reference length the part beyond the wire grows by 1.41 for progression 1, by
// 2 for the default and by 4 for progression 3.
double SmartKerfExponent(int progression) {
  switch (progression) {
    case 0: return 0.3333;
    case 1: return 0.5;
    case 3: return 2.0;
    case 4: return 3.0;
    default: return 1.0;
  }
}

// Computes the kerf of one end as the wire diameter plus a burnt margin that grows as the end gets
// shorter than the reference. With a 0.5 mm wire, mean kerf 1.0, progression 1, side 100 and
// reference 200, r and m are both 0.25, the factor is 1.414 and the result 1.207, rounded to 1.21.
double SmartKerfSide(const SmartKerfSettings& s, double side, double reference) {
  const double r = s.WireDiameter / 2.0, m = s.MeanKerf / 2.0 - r;
  // Lengths under 10 mm count as 10, which prevents a division by zero and a huge ratio at a
  // pointed tip.
  const double sv = side > 10.0 ? side : 10.0, hv = reference > 10.0 ? reference : 10.0;
  const double k = 2.0 * (r + m * std::pow(hv / sv, SmartKerfExponent(s.Progression)));
  // 2 * (r + m) is the mean kerf, so the cap is three times that. A very small mean kerf can put
  // the cap under the wire diameter; the min and max in the next step keep the lower bound of
  // std::clamp no greater than the upper, as it requires.
  const double cap = 2.0 * (r + m) * 3.0;
  // Never below the wire itself, whatever a mean kerf below the wire makes of the law.
  const double kept = std::clamp(k, std::min(s.WireDiameter, cap), std::max(s.WireDiameter, cap));
  // Rounds to hundredths of a millimetre by adding a half and truncating, which suits the positive
  // values met here.
  return static_cast<double>(static_cast<long long>(kept * 100.0 + 0.5)) * 0.01;
}

// Chooses the reference length, the one cut at the mean kerf, and derives both ends from it. With
// sides 200 and 100, reference 2, linear progression, wire 0.5 and mean kerf 1.0, the long end
// gets 1.0 and the short one 1.5. For choices 0 and 1 a left block swaps the ends. An unknown
// choice gives 0, which SmartKerfSide lifts to 10.
std::array<double, 2> SmartKerfPair(const SmartKerfSettings& s, double a, double b, bool left) {
  double h = 0.0;
  switch (s.SpeedReference) {
    case 0: h = left ? b : a; break;
    case 1: h = left ? a : b; break;
    case 2:
    case 6: h = std::max(a, b); break;
    case 3: h = std::min(a, b); break;
    case 4: h = (a + b) / 2.0; break;
    case 5: h = a + b; break;
    default: h = 0.0;
  }
  return {SmartKerfSide(s, a, h), SmartKerfSide(s, b, h)};
}

// Stores speeds and kerfs for all blocks and cuts but recomputes nothing: RecomputeKerfAndPaths
// must follow before the paths reflect them. SpeedFastMM_Sec stays as it was.
void ApplySmartKerf(CBlocchi& blocks, const SmartKerfSettings& s) {
  for (const auto& b : blocks.items) {
    b->Speed1MM_Sec = s.CuttingSpeed;
    b->Speed2MM_Sec = s.ReturningSpeed;
    const auto k = SmartKerfPair(s, b->GetChord(0), b->GetChord(1), b->LEFT != 0);
    b->KerfMM = {k[0], k[1]};
    for (const auto& t : b->Tagli.items) {
      double a = t->RefLengthMM[0], c = t->RefLengthMM[1];
      // A negative reference length means none is set. Both ends are then measured along the
      // outline, even if only one is negative, so that the two lengths remain comparable.
      if (a < 0 || c < 0) {
        a = OutlineLength(t->OutlinePoints[0]);
        c = OutlineLength(t->OutlinePoints[1]);
      }
      const auto kc = SmartKerfPair(s, a, c, b->LEFT != 0);
      t->KerfMM = {kc[0], kc[1]};
    }
  }
}

// ---- block dialogs --------------------------------------------------------------------------

double XCutAngleFromDegrees(double degrees) {
  // Converts to radians and limits the angle to kMaxXCutAngle either way, so a value at the limit
  // may read back smaller than it was typed.
  return std::clamp(degrees * 0.017453292519943295, -kMaxXCutAngle, kMaxXCutAngle);
}

double XCutAngleToDegrees(double radians) { return radians * 57.29577951308232; }

// A lengthening is at least 1 mm: 0.4 becomes 1.0, and 3.0 stays.
double LengtheningFromEdit(double mm) { return mm <= 1.0 ? 1.0 : mm; }

namespace {
// A cut detail (a lengthening, an X cut, a shaping distance, a resynch path)
// lies within the foam block: over 100 mm is unusual.
constexpr platform::ValueRange kCutDetailRange{0.0, kMaxMachineMM, 100.0};
constexpr platform::ValueRange kSignedCutDetailRange{-kMaxMachineMM, kMaxMachineMM, 100.0};
}  // namespace

const std::vector<platform::FieldRange>& LengtheningRanges() {
  static const std::vector<platform::FieldRange> ranges = {{1877, kCutDetailRange}, {1880, kCutDetailRange}};
  return ranges;
}

const std::vector<platform::FieldRange>& XCutRanges() {
  // An angle means something within a quarter turn either way.
  constexpr double kMaxXCutDeg = 90.0;
  constexpr platform::ValueRange kAngle{-kMaxXCutDeg, kMaxXCutDeg, std::numeric_limits<double>::infinity()};
  static const std::vector<platform::FieldRange> ranges = {
      {1883, kAngle},          {1884, kAngle},          {1889, kAngle},          {1890, kAngle},
      {1885, kCutDetailRange}, {1886, kCutDetailRange}, {1887, kCutDetailRange}, {1888, kCutDetailRange},
      {1891, kCutDetailRange}, {1892, kCutDetailRange}};
  return ranges;
}

const std::vector<platform::FieldRange>& ShapingCutRanges() {
  static const std::vector<platform::FieldRange> ranges = {
      {1904, kSignedCutDetailRange}, {1908, kSignedCutDetailRange}, {1905, kSignedCutDetailRange},
      {1909, kSignedCutDetailRange}, {1906, kSignedCutDetailRange}, {1907, kSignedCutDetailRange}};
  return ranges;
}

const std::vector<platform::FieldRange>& BlockPlacementRanges() {
  // Spaces and offsets of a block in its foam: within the machine.
  constexpr platform::ValueRange kSpace{-kMaxMachineMM, kMaxMachineMM, kUsualFoamMM};
  static const std::vector<platform::FieldRange> ranges = {
      {1826, {0.0, kMaxMachineMM, kUsualFoamMM}}, {1827, kSpace}, {1828, kSpace}, {1830, kSpace}};
  return ranges;
}

const std::vector<platform::FieldRange>& EntryExitRanges() {
  static const std::vector<platform::FieldRange> ranges = {{1758, kCutDetailRange}};
  return ranges;
}

// The foam height the block takes with its present spaces, the counterpart of SpacesForHeight: a
// 50 mm block with 5 mm above and below gives 60.
double ProposedBlockHeight(double blockHeight, const CCuttingStrategy& s) {
  return blockHeight + s.LowerSpaceMM + s.UpperSpaceMM;
}

std::optional<double> SpacesForHeight(double blockHeight, double typedMM) {
  // The height must leave a little over 1 mm on each side. For a 50 mm block 60 gives two spaces
  // of 5 mm, while 52 is refused with an empty result and the caller keeps the old spaces.
  if (typedMM < blockHeight + 2.01) return std::nullopt;
  return (typedMM - blockHeight) / 2.0;
}

// Bit i of filterOff switches radio i off. Radio 0 ignores its bit, so there is at least one
// choice left to fall back on.
bool EntryExitRadioEnabled(int32_t filterOff, int radio) {
  return radio == 0 || (filterOff & (1 << radio)) == 0;
}

// Finds the radio for a stored mode, which should be a single bit: mode 32 gives radio 5. A mode
// that is filtered out, zero or negative becomes 1, so radio 0. A mix of bits such as 6 stops the
// search at radio 3, whose bit 8 does not match, and also falls back to 0.
int EntryExitInitialRadio(const CModoInOutTaglio& m) {
  int32_t mode = m.Modo;
  if ((mode & m.FilterOff) != 0 || mode <= 0) mode = 1;
  int radio = 0;
  while (radio < 9 && (1 << radio) < mode) ++radio;
  return (1 << radio) == mode ? radio : 0;
}

EntryExitEnabling EntryExitEnabled(int radio, int32_t applyResynch) {
  EntryExitEnabling e;
  const bool withSurface = radio == 5 || radio == 6;
  e.resynch = withSurface;
  // The distance can be edited for radio 0, and for radios 5 and 6 only while resynch is on, so
  // this must be evaluated again when either changes.
  e.distance = radio == 0 || (withSurface && applyResynch != 0);
  return e;
}

// ---- page 3 ------------------------------------------------------------------------------------

bool MoveInCuttingOrder(CProgetto& project, int row, int step) {
  auto& order = project.FoamJob.IndiciBlocchiToCut;
  const int n = static_cast<int>(order.size()), target = row + step;
  // Both rows must exist, so a move past either end changes nothing and returns false. The two
  // entries are swapped, not shifted: from 0, 1, 2, row 0 with step 2 gives 2, 1, 0.
  if (row < 0 || row >= n || target < 0 || target >= n) return false;
  std::swap(order[static_cast<size_t>(row)], order[static_cast<size_t>(target)]);
  // The block paths are rebuilt before the main job that joins them; a failure there is reported,
  // but the job is still computed.
  const bool paths = ComputeCuttingPaths(project);
  return ComputeMainJob(project) && paths;
}

namespace {
void SaveFoamSizeDefaults(const CProjectFoamValues& f) {
  CSettingsFile file;
  file.WriteDouble("FoamSettings", "FoamSizeXMM", f.FoamSizeXMM);
  file.WriteDouble("FoamSettings", "FoamSizeYMM", f.FoamSizeYMM);
  file.WriteDouble("FoamSettings", "FoamSizeZMM", f.FoamSizeZMM);
}
}  // namespace

// Stores the foam size, raising each typed value to what the job needs: 900 typed with 1000 needed
// gives 1000. Height alone may stay below the need, when ignoreMinZ is set. The needed sizes are
// read from FoamJob as last computed, so the job must have been computed before. The raised sizes,
// not the typed ones, become the defaults.
bool ApplyFoamSize(CProgetto& project, double lengthMM, double widthMM, double heightMM, bool ignoreMinZ) {
  CProjectFoamValues& f = project.FoamValues;
  const CFoamJob& j = project.FoamJob;
  f.IGNORE_MIN_Z = ignoreMinZ ? 1 : 0;
  f.FoamSizeXMM = std::max(lengthMM, j.NeededLengthMM);
  f.FoamSizeYMM = std::max(widthMM, j.NeededWidthMM);
  f.FoamSizeZMM = ignoreMinZ ? heightMM : std::max(heightMM, j.NeededHeightMM);
  SaveFoamSizeDefaults(f);
  return ComputeMainJob(project);
}

bool ComputeMainJobOnEntry(CProgetto& project) {
  const double before = project.FoamValues.FoamSizeXMM;
  bool ok = ComputeMainJob(project);
  // Computing the job can itself change the foam length. If it moved by more than 1 mm, a second
  // run lets the job use the new length; the result is that of the last run.
  if (std::abs(project.FoamValues.FoamSizeXMM - before) > 1.0) ok = ComputeMainJob(project);
  return ok;
}

std::array<double, 3> BlockPathSize(const CBlocco& block) {
  CBox3D box;
  // The union covers the paths of both ends, so the size is that of the whole movement, including
  // parts outside the foam surface.
  box.SetUnion(block.XYZPath[0].GetBounds(), block.XYZPath[1].GetBounds());
  return {box.SizeX(), box.SizeY(), box.SizeZ()};
}

std::string CuttingListSizeText(const CBlocco& block) {
  const CUnitsOfMeasure& u = *g_pUnits();
  const auto s = BlockPathSize(block);
  return StrFormat("%s x %s x %s %s", u.FormatValue(s[0]).c_str(), u.FormatValue(s[1]).c_str(),
                   u.FormatValue(s[2]).c_str(), u.LengthUnitAbbrev().c_str());
}

// Height of the placed block from the path points flagged as surface only, so that entry and exit
// moves do not add to it.
double PlacedBlockHeight(const CBlocco& block) {
  CBox3D box;
  box.SetUnion(block.PlacedXYZPath[0].GetBoundsMasked(path_flag::kSurface),
               block.PlacedXYZPath[1].GetBoundsMasked(path_flag::kSurface));
  return box.SizeZ();
}

// Returns, for each of the two carriages, the foam left between this block and those stacked
// beneath it. The position is a place in the cutting order, not a block index; an invalid one
// gives zeros.
std::array<double, 2> LowerSpaceBelow(const CProgetto& project, int position) {
  const auto& order = project.FoamJob.IndiciBlocchiToCut;
  const CBlocco* b = position >= 0 && position < static_cast<int>(order.size())
                         ? BlockAt(project.BlocchiToCut, order[static_cast<size_t>(position)])
                         : nullptr;
  if (!b) return {0.0, 0.0};
  double below = 0.0;
  // Blocks cut later lie lower, so their heights and spaces add up to the level this block rests
  // on. Two later blocks of 50 mm with 5 mm above and below each make 120; a surface bottom at 125
  // then leaves 5.
  for (size_t i = static_cast<size_t>(position) + 1; i < order.size(); ++i)
    if (const CBlocco* after = BlockAt(project.BlocchiToCut, order[i]))
      below += PlacedBlockHeight(*after) + after->Strategy.LowerSpaceMM + after->Strategy.UpperSpaceMM;
  std::array<double, 2> out{};
  for (int s = 0; s < 2; ++s)
    out[static_cast<size_t>(s)] =
        b->PlacedCarriagePath[static_cast<size_t>(s)].GetBoundsMasked(path_flag::kSurface).bottom - below;
  return out;
}

// ---- job cutting strategy ----------------------------------------------------------------------------

JobStrategyValues JobStrategyOf(const CProgetto& project) {
  const CProjectFoamValues& f = project.FoamValues;
  JobStrategyValues v;
  v.SafeXMM = f.SafeXMM;
  v.SafeZMM = f.SafeZMM;
  v.KerfShapingMM = f.KerfShapingMM;
  v.Speed1ShapingMM_Sec = f.Speed1ShapingMM_Sec;
  v.SpeedFastShapingMM_Sec = f.SpeedFastShapingMM_Sec;
  v.TipoLE_TE_Shaping = f.TipoLE_TE_Shaping;
  v.FORCE_TO_HOME_SIDE = f.FORCE_TO_HOME_SIDE;
  v.FORCE_UPPER_AFTER_SPEED_TO_FAST = f.FORCE_UPPER_AFTER_SPEED_TO_FAST;
  return v;
}

// Writes the job strategy to the project and to the settings, with the safe distances raised to at
// least 1 mm and the speeds to the least allowed. Limits are applied to the local copy first, so
// both places receive the same values. The job itself is not recomputed here.
void AcceptJobStrategy(CProgetto& project, JobStrategyValues v) {
  v.SafeXMM = std::max(v.SafeXMM, 1.0);
  v.SafeZMM = std::max(v.SafeZMM, 1.0);
  v.Speed1ShapingMM_Sec = std::max(v.Speed1ShapingMM_Sec, kLeastSpeedMMs);
  v.SpeedFastShapingMM_Sec = std::max(v.SpeedFastShapingMM_Sec, kLeastSpeedMMs);
  CProjectFoamValues& f = project.FoamValues;
  f.SafeXMM = v.SafeXMM;
  f.SafeZMM = v.SafeZMM;
  f.KerfShapingMM = v.KerfShapingMM;
  f.Speed1ShapingMM_Sec = v.Speed1ShapingMM_Sec;
  f.SpeedFastShapingMM_Sec = v.SpeedFastShapingMM_Sec;
  f.TipoLE_TE_Shaping = v.TipoLE_TE_Shaping;
  f.FORCE_TO_HOME_SIDE = v.FORCE_TO_HOME_SIDE;
  f.FORCE_UPPER_AFTER_SPEED_TO_FAST = v.FORCE_UPPER_AFTER_SPEED_TO_FAST;
  CSettingsFile file;
  const char* s = "CuttingStrategyJob";
  file.WriteInt(s, "FORCE_TO_HOME_SIDE", v.FORCE_TO_HOME_SIDE);
  file.WriteInt(s, "FORCE_UPPER_AFTER_SPEED_TO_FAST", v.FORCE_UPPER_AFTER_SPEED_TO_FAST);
  file.WriteDouble(s, "SafeXMM", v.SafeXMM);
  file.WriteDouble(s, "SafeZMM", v.SafeZMM);
  file.WriteInt(s, "TipoLE_TE_Shaping", v.TipoLE_TE_Shaping);
  file.WriteDouble(s, "KerfShapingMM", v.KerfShapingMM);
  file.WriteDouble(s, "Speed1ShapingMM_Sec", v.Speed1ShapingMM_Sec);
  file.WriteDouble(s, "SpeedFastShapingMM_Sec", v.SpeedFastShapingMM_Sec);
}

// ---- pages 4 and 5 ------------------------------------------------------------------------------------

JobPlacement PlacementOf(CProgetto& project, int job) {
  CProjectFoamValues& f = project.FoamValues;
  // The result points into FoamValues, so writing through it changes the project, and it must not
  // outlive the project. The foam length is a plain copy that goes stale if the foam size changes.
  // The main job spans the carriages with the foam's X size, the sides job with its Y size.
  if (job == 0)
    return {&f.DistanzaCarrelliMM, &f.MaxXCarrelloMM, &f.MaxYCarrelloMM, &f.DLeftMM, &f.DRightMM,
            &f.OXMM, &f.OYMM, f.FoamSizeXMM};
  return {&f.SideShaping_DistanzaCarrelliMM, &f.SideShaping_MaxXCarrelloMM, &f.SideShaping_MaxYCarrelloMM,
          &f.SideShaping_DLeftMM, &f.SideShaping_DRightMM, &f.SideShaping_OXMM, &f.SideShaping_OYMM,
          f.FoamSizeYMM};
}

bool InitialisePlacement(CProgetto& project, int job) {
  const JobPlacement p = PlacementOf(project, job);
  bool enlarged = false;
  // Too short a carriage distance is raised to the foam length and the gaps set to zero, which
  // leads into the branch below. With 900 mm for a 1000 mm foam, the distance becomes 1000, then
  // 1020 with gaps of 10 each, and the function returns true.
  if (p.foamLength - 1e-7 > *p.L) {
    *p.L = p.foamLength;
    *p.dLeft = *p.dRight = 0.0;
    enlarged = true;
  }
  // Gaps are recomputed when the project has no saved path or both are zero; otherwise the user's
  // own placement is kept.
  if (project.FoamJob.FoamCuttingProjectPath.empty() || (*p.dLeft < 1e-7 && *p.dRight < 1e-7)) {
    if (*p.L - 1e-7 < p.foamLength) *p.L = p.foamLength + 20.0;
    CentrePlacement(p);
  }
  return enlarged;
}

// Splits the free length equally; the distance must already be at least the foam length, or both
// gaps become negative.
void CentrePlacement(const JobPlacement& p) { *p.dLeft = *p.dRight = (*p.L - p.foamLength) / 2.0; }

// Keeps the two gaps adding up to the free length while one is typed. With 200 mm free, 50 on one
// side leaves 150 on the other, and 250 is cut back to 200 and 0.
void TypeGap(const JobPlacement& p, bool left, double typedMM) {
  double& edited = left ? *p.dLeft : *p.dRight;
  double& other = left ? *p.dRight : *p.dLeft;
  const double free = *p.L - p.foamLength;
  edited = typedMM;
  other = free - typedMM;
  if (other < -1e-7) {
    edited = free;
    other = 0.0;
  }
}

bool PlaceJob(CProgetto& project, int job) { return job == 0 ? PlaceMainJob(project) : PlaceSidesJob(project); }

// Gives the whole number of millimetres that brings the lowest point near 5 without passing it. A
// lowest point of -12.3 gives 17 and ends at 4.7; one at 8 would need a negative shift and gives
// 0.
int OptimisedOffset(double lowest) {
  const double v = std::trunc(5.0 - lowest);
  return v < 0 ? 0 : static_cast<int>(v);
}

void OptimisePlacement(CProgetto& project, int job) {
  const JobPlacement p = PlacementOf(project, job);
  *p.ox = *p.oy = 0.0;
  // Placed with zero offsets first, so that the extent read next does not include an earlier
  // offset. The new offsets take effect at the next PlaceJob, which the caller has to make.
  PlaceJob(project, job);
  const CRectD& r = (job == 0 ? project.FoamJob.MainJobExtent : project.FoamJob.SidesJobExtent)[2];
  *p.ox = OptimisedOffset(r.left);
  *p.oy = OptimisedOffset(r.bottom);
}

bool TestJobLimits(CProgetto& project, int job, std::vector<std::string>& problems) {
  return job == 0 ? TestMainJobLimits(project, problems) : TestSidesJobLimits(project, problems);
}

void ApplyMachineDimensions(const JobPlacement& p, const MachineDimensions& d) {
  const double old = *p.L;
  *p.L = d.DistanzaCarrelliMM;
  *p.maxX = d.MaxXCarrelloMM;
  *p.maxY = d.MaxYCarrelloMM;
  // The gaps are centred again only when the distance really changed, so accepting the dialog
  // without touching it keeps gaps the user typed.
  if (std::abs(*p.L - old) > 0.01) CentrePlacement(p);
}

// Copies the carriage travel and the least distance, but leaves the sides job's actual carriage
// distance alone.
void CopyMachineToSidesJob(CProgetto& project) {
  CProjectFoamValues& f = project.FoamValues;
  f.SideShaping_MaxXCarrelloMM = f.MaxXCarrelloMM;
  f.SideShaping_MaxYCarrelloMM = f.MaxYCarrelloMM;
  f.SideShaping_DistanzaCarrelliMinMM = f.DistanzaCarrelliMinMM;
}

// ---- page 6 --------------------------------------------------------------------------------------------

namespace {
// The index in this table is what SaveControllerIndex stores, so reordering the rows would change
// the controller users have chosen; add new ones at the end and raise kControllerCount with them.
// The last field selects the G-code writer.
constexpr ControllerProgram kControllers[kControllerCount] = {
    {"Korvane", "GCodeKorvane.nc", "FoamCuttingWizard", "Korvane", "Korvane.exe", "Korvane", false},
    {"Korvane LE", "GCodeKorvane.nc", "FoamCuttingWizard", "KorvaneLE", "KorvaneLE.exe", "Korvane LE",
     false},
    {"PlanetCNC", "GCodePlanetcnc.nc", "FoamCuttingWizardPage6", "PlanetcncExe", "CNCUSBController.exe",
     "CNCUSBController", true},
};
constexpr const char* kPage6Section = "FoamCuttingWizardPage6";
}  // namespace

const ControllerProgram& Controller(int index) { return kControllers[std::clamp(index, 0, kControllerCount - 1)]; }

int LoadControllerIndex() {
  CSettingsFile file;
  // A stored index outside the table is brought to its nearest end.
  return std::clamp(file.GetInt(kPage6Section, "IndController", 0), 0, kControllerCount - 1);
}

void SaveControllerIndex(int index) {
  CSettingsFile file;
  file.WriteInt(kPage6Section, "IndController", index);
}

bool WriteControllerFileTo(CProgetto& project, int controller, int job, const std::string& path) {
  const FoamJobRef ref = FoamJobOf(project);
  return Controller(controller).cncUsbWriter ? WriteCncUsbControllerGCode(ref, job, path)
                                             : WriteControllerGCode(ref, job, path);
}

// Writes the G-code under a unique name in the temporary folder, so earlier output is not
// overwritten. Returns the path, or an empty string if writing failed. The folder is ensured
// before a name is sought in it.
std::string WriteControllerFile(CProgetto& project, int controller, int job) {
  const std::string folder = CCadDrawing::GetTempFolder();
  platform::paths::EnsureFolder(folder);
  const std::string path = MakeUniqueFileName(platform::paths::Join(folder, Controller(controller).gcodeFile));
  return WriteControllerFileTo(project, controller, job, path) ? path : std::string();
}

// Returns the remembered program if its file still exists, otherwise asks the user and remembers
// the answer. Cancelling, or choosing a file that does not exist, returns an empty string and
// leaves the settings unchanged.
std::string FindControllerProgram(int controller) {
  const ControllerProgram& c = Controller(controller);
  std::string path;
  {
    // This scope ends the reading object before the file chooser opens and before a second
    // settings object is made for writing.
    CSettingsFile file;
    path = file.GetString(c.section, c.key, "");
  }
  if (path.empty() || !platform::paths::FileExists(path)) {
    platform::FileRequest request;
    request.fileName = path.empty() ? c.exeName : path;
    request.filters = {{StrFormat(platform::LoadText(tid::kFoamControllerApplication).c_str(), c.filter),
                        {"*.exe", "*"}}};
    const auto chosen = platform::UI().ChooseFilesToOpen(request);
    if (chosen.empty() || !platform::paths::FileExists(chosen.front())) return {};
    path = chosen.front();
  }
  CSettingsFile file;
  file.WriteString(c.section, c.key, path);
  return path;
}

bool StartController(const std::string& program, const std::string& gcodePath, ProgramStarter start) {
  // A null starter counts as a failed start and leads to the same message.
  if (start && start(program, {gcodePath})) return true;
  // The text is formatted twice, first with the program and then with the G-code path, so the
  // order of the two must follow the placeholders.
  platform::ShowError(platform::FormatText(platform::FormatText(tid::kControllerStartFailed, program), gcodePath));
  return false;
}

bool RunController(CProgetto& project, int controller, int job, ProgramStarter start) {
  // An index outside the table is refused here, because Controller would otherwise clamp it and
  // start another program.
  if (controller < 0 || controller >= kControllerCount) return false;
  // The G-code is written before the program is looked for, so the file remains even if the user
  // then cancels the choice.
  const std::string gcode = WriteControllerFile(project, controller, job);
  if (gcode.empty()) return false;
  const std::string program = FindControllerProgram(controller);
  if (program.empty()) return false;
  return StartController(program, gcode, start);
}

}  // namespace foam_wizard
