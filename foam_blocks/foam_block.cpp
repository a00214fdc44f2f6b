/*
 * Builds the wing's foam blocks from the panels' stations, makes neighbouring panels meet at their
 * joints, and stores and restores the list of blocks to cut. A block owns no station: it keeps a
 * panel and a split index and looks its two stations up in the project at each use. Creation
 * depends on order: CreateSections sets the rib tilts, CreateWingBlocks prepares the blocks'
 * paths, JoinPanelEnds averages the joint faces and WriteBackJoints puts them into the stations,
 * before curves and outlines are built. Points change between a 2D section form and a 3D path form
 * that runs in the opposite order. A stored block holds no geometry, only the index of a wing
 * block, so the wing's blocks must exist before a load.
 */
#include "foam_blocks/foam_block.h"

#include <algorithm>
#include <cmath>

#include "foam_blocks/block_owner.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

// A snapshot by value: a later change of the wing settings does not reach options already taken.
KerfOptions KerfOptions::Current() {
  const CWingSettings& w = CurrentWingSettings();
  KerfOptions o;
  o.tolerance = w.TollMM;
  o.maxStepMM = w.MaxLenTrattoCutElementoMM;
  o.pointsPerCut = w.NumPuntiCutElemento;
  return o;
}

// Kerfs and speeds start from the program's settings, with the literals here used where a key is
// absent. Load replaces them with the wing block's values and then with the stored ones.
CBlocco::CBlocco() {
  CSettingsFile program;
  KerfMM[0] = program.GetDouble(kDefaultsSection, "KerfMM0", 2.0);
  KerfMM[1] = program.GetDouble(kDefaultsSection, "KerfMM1", 2.0);
  Speed1MM_Sec = program.GetDouble(kDefaultsSection, "Speed1MM_Sec", 2.0);
  Speed2MM_Sec = program.GetDouble(kDefaultsSection, "Speed2MM_Sec", 4.0);
  SpeedFastMM_Sec = program.GetDouble(kDefaultsSection, "SpeedFastMM_Sec", 4.0);
}

// Copies the block's identity, surfaces, kerf results, cuts and parameters. The wire paths and the
// placed and machine paths are not carried over, so a copy has to have them computed again.
void CBlocco::CopyFrom(const CBlocco& o) {
  project = o.project;
  PanelIndex = o.PanelIndex;
  SplitIndex = o.SplitIndex;
  JoinedAtRoot = o.JoinedAtRoot;
  JoinedAtTip = o.JoinedAtTip;
  UpperSectionPath = o.UpperSectionPath;
  LowerSectionPath = o.LowerSectionPath;
  UpperPlanePath = o.UpperPlanePath;
  LowerPlanePath = o.LowerPlanePath;
  UpperWingPath = o.UpperWingPath;
  LowerWingPath = o.LowerWingPath;
  UpperSheetedPath = o.UpperSheetedPath;
  LowerSheetedPath = o.LowerSheetedPath;
  KerfUpperPoints = o.KerfUpperPoints;
  KerfLowerPoints = o.KerfLowerPoints;
  KerfUpperPath = o.KerfUpperPath;
  KerfLowerPath = o.KerfLowerPath;
  UpperPoints = o.UpperPoints;
  LowerPoints = o.LowerPoints;
  for (int s = 0; s < 2; ++s) {
    UpperCurve[s].CopyFrom(o.UpperCurve[s]);
    LowerCurve[s].CopyFrom(o.LowerCurve[s]);
  }
  // A kerf curve may still be waiting for its offset, so its pending mark and distance travel with
  // the curve; without them the copy could not tell an uncompensated curve from a finished one.
  for (size_t k = 0; k < kerfCurves_.size(); ++k) {
    kerfCurves_[k].pending = o.kerfCurves_[k].pending;
    kerfCurves_[k].distance = o.kerfCurves_[k].distance;
    kerfCurves_[k].curve.CopyFrom(o.kerfCurves_[k].curve);
  }
  LEFT = o.LEFT;
  TOP_DOWN = o.TOP_DOWN;
  IndiceOriginale = o.IndiceOriginale;
  Tagli.CopyFrom(o.Tagli);
  Strategy.CopyFrom(o.Strategy);
  KerfMM = o.KerfMM;
  Speed1MM_Sec = o.Speed1MM_Sec;
  Speed2MM_Sec = o.Speed2MM_Sec;
  SpeedFastMM_Sec = o.SpeedFastMM_Sec;
  PanelDihedralAngle = o.PanelDihedralAngle;
  TreeItems = o.TreeItems;
  XCutPointCount = o.XCutPointCount;
  kerfError_ = o.kerfError_;
}

CCuttingStrategy CBlocco::GetRootStationStrategy() const {
  const CCentina* root = GetSection(0);
  return root ? root->Strategy : CCuttingStrategy();
}

bool CBlocco::SetRootStationStrategy(const CCuttingStrategy& s) {
  CCentina* root = GetSection(0);
  if (!root) return false;
  root->Strategy.CopyFrom(s);
  return true;
}

bool CBlocchi::CheckSections() const {
  bool ok = true;
  // The lookups stand before ok, so every block is still asked after one has failed.
  for (const auto& block : items) ok = block->GetSection(0) && block->GetSection(1) && ok;
  return ok;
}

// Side 0 is the station at SplitIndex and side 1 the next one: a block with SplitIndex 2 lies
// between stations 2 and 3 of its panel. Null comes back without a project or when an index is out
// of range, and callers are expected to test for it.
CCentina* CBlocco::GetSection(int side) const {
  if (!project || side < 0 || side > 1 || SplitIndex < 0) return nullptr;
  const auto& panels = project->Pannelli.items;
  if (PanelIndex < 0 || PanelIndex >= static_cast<int>(panels.size())) return nullptr;
  const auto& stations = panels[static_cast<size_t>(PanelIndex)]->Centine.items;
  const int index = SplitIndex + side;
  if (SplitIndex >= static_cast<int>(stations.size()) || index >= static_cast<int>(stations.size())) return nullptr;
  return stations[static_cast<size_t>(index)].get();
}

// Panels show as letters and the other numbers count from one: index 0, panel 1, split 2 gives
// "#1: B-3".
std::string CBlocco::FormatLabel(int index) const {
  return platform::text::StrFormat("#%i: %c-%i", index + 1, static_cast<char>('A' + PanelIndex), SplitIndex + 1);
}

std::string CBlocco::GetDisplayName(int index) const {
  std::string name = FormatLabel(index) + " - " +
                     platform::LoadText(LEFT ? platform::text_id::kFoamLeft : platform::text_id::kFoamRight);
  if (TOP_DOWN) name += " [TD]";
  return name;
}

// A missing station gives 0, which GetLengthRange then counts as a real length.
double CBlocco::GetLength() const {
  const CCentina* root = GetSection(0);
  const CCentina* tip = GetSection(1);
  if (!root || !tip) return 0.0;
  return std::abs(tip->GetNominalSpanPosition() - root->GetNominalSpanPosition());
}

double CBlocco::GetChord(int side) const {
  const CCentina* station = GetSection(side);
  return station ? station->Section.ChordMM : 0.0;
}

// The section's x runs back from the leading edge while planform y falls towards the trailing
// edge, hence the subtraction: with the leading edge at y 50, a point at x 200 lands at y -150.
// WriteBackJoints undoes both this and the reversed order, so the two must be changed together.
void CBlocco::SectionToPath(const CPointArray& points, double spanX, double planLEY, CPathPointArray& out) {
  out.RemoveAll();
  out.Reserve(points.GetSize());
  for (int i = points.GetSize() - 1; i >= 0; --i) {
    const CPoint2D& q = points[i];
    CPathPoint& p = *out.AddNew();
    p.x = spanX;
    p.y = planLEY - q.x;
    p.z = q.y;
    CopyWords(q, p);
  }
}

bool CBlocco::PrepareSections() {
  // Preparing a block undoes any earlier joining; JoinPanelEnds has to run again afterwards to set
  // these marks.
  JoinedAtRoot = JoinedAtTip = 0;
  for (auto* pair : {&UpperSectionPath, &LowerSectionPath, &UpperPlanePath, &LowerPlanePath, &UpperWingPath,
                     &LowerWingPath, &UpperSheetedPath, &LowerSheetedPath})
    for (auto& list : *pair) list.RemoveAll();
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  if (!stations[0] || !stations[1]) return false;
  for (int s = 0; s < 2; ++s) {
    const double x = stations[s]->GetNominalSpanPosition(), y = stations[s]->PuntoLE.y;
    SectionToPath(stations[s]->Section.Upper, x, y, UpperSectionPath[s]);
    SectionToPath(stations[s]->Section.Lower, x, y, LowerSectionPath[s]);
  }
  // Placement moves the points in place, so it works on copies and the section paths keep the
  // unplaced points.
  UpperPlanePath = UpperSectionPath;
  LowerPlanePath = LowerSectionPath;
  // Point i of one side is paired with point i of the other as one position of the wire, so
  // unequal counts cannot be placed.
  if (UpperPlanePath[0].GetSize() != UpperPlanePath[1].GetSize() ||
      LowerPlanePath[0].GetSize() != LowerPlanePath[1].GetSize() ||
      !PlaceOnStationPlanes(UpperPlanePath, *stations[0], *stations[1], 0.0, 0.0, false) ||
      !PlaceOnStationPlanes(LowerPlanePath, *stations[0], *stations[1], 0.0, 0.0, false))
    return false;
  // The stations' twist and tilt turn nothing until the wire path builders
  // place the block in the wing's frame; the plane paths stand for it.
  UpperWingPath = UpperPlanePath;
  LowerWingPath = LowerPlanePath;
  return true;
}

// The target lists are emptied first and again when placement fails, so a false return never
// leaves an old or half-placed sheeted path behind.
bool CBlocco::OffsetSurfacePaths(const CPointArray& rootBase, const CPointArray& tipBase, double rootOffset,
                                 double tipOffset, bool upper) {
  auto& target = upper ? UpperSheetedPath : LowerSheetedPath;
  for (auto& list : target) list.RemoveAll();
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  if (!stations[0] || !stations[1] || rootBase.IsEmpty() || tipBase.IsEmpty()) return false;
  CPointArray offset[2];
  if (!OffsetSurfacePair(rootBase, tipBase, offset[0], offset[1], rootOffset, tipOffset, KerfOptions::Current(),
                         nullptr))
    return false;
  for (int s = 0; s < 2; ++s)
    SectionToPath(offset[s], stations[s]->GetNominalSpanPosition(), stations[s]->PuntoLE.y, target[s]);
  if (target[0].GetSize() != target[1].GetSize() ||
      !PlaceOnStationPlanes(target, *stations[0], *stations[1], 0.0, 0.0, false)) {
    for (auto& list : target) list.RemoveAll();
    return false;
  }
  return true;
}

// Runs after JoinPanelEnds, which moved only the wing paths. For each joined end the averaged face
// becomes the plane path, is brought back to an upright rib as the section path, and from there
// replaces the station's upper and lower surface points. Ends that are not joined keep their
// points, and a block without joints succeeds at once.
bool CBlocco::WriteBackJoints() {
  if (!JoinedAtRoot && !JoinedAtTip) return true;
  const bool joined[2] = {JoinedAtRoot != 0, JoinedAtTip != 0};
  CCentina* stations[2] = {GetSection(0), GetSection(1)};
  for (int s = 0; s < 2; ++s) {
    if (!joined[s]) continue;
    if (!stations[s]) return false;
    stations[s]->Section.Upper.RemoveAll();
    stations[s]->Section.Lower.RemoveAll();
    UpperSectionPath[s].RemoveAll();
    LowerSectionPath[s].RemoveAll();
    UpperPlanePath[s] = UpperWingPath[s];
    LowerPlanePath[s] = LowerWingPath[s];
  }
  // The way back along the wire draws a line through point i of both ends, so the counts must
  // still agree after the joined ends were replaced.
  if (UpperPlanePath[0].GetSize() != UpperPlanePath[1].GetSize() ||
      LowerPlanePath[0].GetSize() != LowerPlanePath[1].GetSize())
    return false;
  for (int s = 0; s < 2; ++s) {
    if (!joined[s]) continue;
    // Back the way the face was placed: along the wire onto the unrotated
    // rib plane, normal to the span axis, or turned back about the axis.
    CPoint3D axis, up;
    bool alongWire = false;
    if (!EndPlane(s, axis, up, alongWire)) return false;
    const CPoint3D normal(1.0, 0.0, 0.0);
    const std::pair<const std::array<CPathPointArray, 2>*, CPathPointArray*> lists[2] = {
        {&UpperPlanePath, &UpperSectionPath[s]}, {&LowerPlanePath, &LowerSectionPath[s]}};
    for (const auto& [plane, out] : lists) {
      for (int i = 0; i < (*plane)[0].GetSize(); ++i) {
        CPathPoint q((*plane)[s][i]);
        if (alongWire) {
          CPoint3D p;
          // The plane is x = axis.x, so the point slides along its own wire line and its y and z
          // both change with it.
          if (!IntersectLinePlane(p, (*plane)[0][i], (*plane)[1][i], normal, axis)) return false;
          q.x = p.x;
          q.y = p.y;
          q.z = p.z;
        } else {
          // The height is the point's distance from the axis along up, and it has to be taken
          // before x is overwritten below. With the axis at x 1000, z 0 and up (0.6, 0.8), a point
          // at x 1060, z 80 gets 60 * 0.6 + 80 * 0.8 = 100 and then goes to x 1000.
          q.z = (q.x - axis.x) * up.x + (q.z - axis.z) * up.z;
          q.x = axis.x;
        }
        out->Add(q);
      }
    }
    const double leY = stations[s]->PuntoLE.y;
    const std::pair<const CPathPointArray*, CPointArray*> back[2] = {
        {&UpperSectionPath[s], &stations[s]->Section.Upper}, {&LowerSectionPath[s], &stations[s]->Section.Lower}};
    for (const auto& [path, points] : back) {
      // Walking backwards restores the section's own order, which SectionToPath had reversed.
      for (int i = path->GetSize() - 1; i >= 0; --i) {
        CPoint2D p(leY - (*path)[i].y, (*path)[i].z);
        CopyWords((*path)[i], p);
        points->Add(p);
      }
    }
  }
  return true;
}

// The resolved choice goes into effectiveShapingType only. LE_TE_ShapingType keeps Automatic, so a
// later change of CutShellHor is taken up at the next reset.
void CBlocco::ResetForPaths() {
  enum ShapingType { Automatic = 0, FromAbove = 1, AtTheEdges = 2 };
  Strategy.effectiveShapingType = Strategy.LE_TE_ShapingType;
  if (Strategy.effectiveShapingType == Automatic)
    Strategy.effectiveShapingType = Strategy.CutShellHor ? FromAbove : AtTheEdges;
  for (const auto& cut : Tagli.items) cut->ResetForPaths(*this);
}

// The result also serves as the prefix for the block's strategy and cuts, which keeps those of
// different blocks apart. Block 3 of the list is stored under "BlocchiToCutBloccoToCut_#3".
std::string CBlocco::SectionName(const std::string& prefix, int index) {
  return prefix + platform::text::StrFormat("BloccoToCut_#%i", index);
}

void CBlocco::Save(CSettingsFile& file, int index, const std::string& prefix) const {
  const std::string s = SectionName(prefix, index);
  file.WriteInt(s, "LEFT", LEFT);
  file.WriteInt(s, "TOP_DOWN", TOP_DOWN);
  file.WriteInt(s, "IndiceOriginale", IndiceOriginale);
  file.WriteDouble(s, "KerfMM0", KerfMM[0]);
  file.WriteDouble(s, "KerfMM1", KerfMM[1]);
  file.WriteDouble(s, "Speed1MM_Sec", Speed1MM_Sec);
  file.WriteDouble(s, "Speed2MM_Sec", Speed2MM_Sec);
  file.WriteDouble(s, "SpeedFastMM_Sec", SpeedFastMM_Sec);
  Strategy.Save(file, s);
  Tagli.Save(file, s);
}

// Fails, leaving the block untouched, when the stored index names no block in wingBlocks.
// Otherwise the wing block is copied first, so that each absent key falls back to its value and
// Tagli.Load finds the cuts it is to update.
bool CBlocco::Load(CSettingsFile& file, int index, const std::string& prefix, const CBlocchi& wingBlocks) {
  const std::string s = SectionName(prefix, index);
  const int original = file.GetInt(s, "IndiceOriginale", -1);
  if (original < 0 || original >= wingBlocks.GetSize()) return false;
  CopyFrom(*wingBlocks.GetAt(original));
  // CopyFrom has just brought in the wing block's own IndiceOriginale, so the link to its place in
  // wingBlocks is set again here.
  IndiceOriginale = original;
  LEFT = file.GetInt(s, "LEFT", LEFT);
  TOP_DOWN = file.GetInt(s, "TOP_DOWN", TOP_DOWN);
  KerfMM[0] = file.GetDouble(s, "KerfMM0", KerfMM[0]);
  KerfMM[1] = file.GetDouble(s, "KerfMM1", KerfMM[1]);
  Speed1MM_Sec = file.GetDouble(s, "Speed1MM_Sec", Speed1MM_Sec);
  Speed2MM_Sec = file.GetDouble(s, "Speed2MM_Sec", Speed2MM_Sec);
  SpeedFastMM_Sec = file.GetDouble(s, "SpeedFastMM_Sec", SpeedFastMM_Sec);
  Strategy.Load(file, s);
  Tagli.Load(file, s);
  return true;
}

// ---- CBlocchi ---------------------------------------------------------------------

CBlocco* CBlocchi::AddNew() {
  items.push_back(std::make_unique<CBlocco>());
  return items.back().get();
}

// Gives the first match, or null when no block has this pair of indices.
CBlocco* CBlocchi::FindByPanelSplit(int panelIndex, int splitIndex) const {
  for (const auto& b : items)
    if (b->PanelIndex == panelIndex && b->SplitIndex == splitIndex) return b.get();
  return nullptr;
}

void CBlocchi::RemoveCutKinds(int32_t kindMask) {
  for (const auto& b : items) b->Tagli.RemoveKinds(kindMask);
}

// Compares neighbours in list order, so the blocks must stand in the order CreateWingBlocks makes
// them. A pair that cannot be joined is skipped and makes the result false, while the remaining
// pairs are still handled. Only the wing paths change here.
bool CBlocchi::JoinPanelEnds() {
  bool ok = true;
  for (int a = 0; a + 1 < GetSize(); ++a) {
    CBlocco& left = *GetAt(a);
    CBlocco& right = *GetAt(a + 1);
    // Cleared before any test, so that a pair skipped below does not keep a mark from an earlier
    // run.
    left.JoinedAtTip = 0;
    right.JoinedAtRoot = 0;
    if (left.PanelIndex == right.PanelIndex) continue;
    if (left.UpperWingPath[1].GetSize() != right.UpperWingPath[0].GetSize() ||
        left.LowerWingPath[1].GetSize() != right.LowerWingPath[0].GetSize()) {
      ok = false;
      continue;
    }
    // Each block holds its face in its own frame, turned by its own
    // inclination: a midpoint taken in space would lie off both planes and
    // lose height by the cosine of the inclination.
    CPoint3D axis[2], up[2];
    bool alongWire[2];
    // Both planes are fetched before either block is marked, so a pair that fails here stays
    // unjoined and WriteBackJoints passes it by.
    if (!left.EndPlane(1, axis[0], up[0], alongWire[0]) || !right.EndPlane(0, axis[1], up[1], alongWire[1])) {
      ok = false;
      continue;
    }
    left.JoinedAtTip = right.JoinedAtRoot = 1;
    for (auto pair : {std::make_pair(&left.UpperWingPath[1], &right.UpperWingPath[0]),
                      std::make_pair(&left.LowerWingPath[1], &right.LowerWingPath[0])}) {
      // Each point is reduced to its planform y and its height along its own plane's up direction,
      // and those two are averaged. Heights of 10 and 12 give 11, which each block then measures
      // from its own axis along its own up, so both faces agree although their planes may lean
      // differently.
      for (int i = 0; i < pair.first->GetSize(); ++i) {
        CPathPoint* face[2] = {&(*pair.first)[i], &(*pair.second)[i]};
        double y = 0.0, height = 0.0;
        for (int k = 0; k < 2; ++k) {
          y += face[k]->y / 2.0;
          height += ((face[k]->x - axis[k].x) * up[k].x + (face[k]->z - axis[k].z) * up[k].z) / 2.0;
        }
        for (int k = 0; k < 2; ++k) {
          face[k]->x = axis[k].x + height * up[k].x;
          face[k]->y = y;
          face[k]->z = axis[k].z + height * up[k].z;
        }
      }
    }
  }
  return ok;
}

// The first block sets both ends of the range, and an empty list gives 0 and 0.
void CBlocchi::GetLengthRange(double& minimum, double& maximum) const {
  minimum = maximum = 0.0;
  for (int i = 0; i < GetSize(); ++i) {
    const double l = GetAt(i)->GetLength();
    if (i == 0 || l < minimum) minimum = l;
    if (i == 0 || l > maximum) maximum = l;
  }
}

// Fewer than two blocks always count as equal. Otherwise the spread must be strictly below the
// tolerance: 500 and 500.05 pass at 0.1, while a spread of exactly 0.1 does not.
bool CBlocchi::HaveEqualLengths(double tolerance) const {
  if (GetSize() < 2) return true;
  double lo, hi;
  GetLengthRange(lo, hi);
  return hi - lo < tolerance;
}

bool CBlocchi::ApplyKerfAll() {
  bool ok = true;
  // ApplyKerf stands before ok, because the other order would skip the remaining blocks after the
  // first failure.
  for (int i = 0; i < GetSize(); ++i) ok = GetAt(i)->ApplyKerf(i, true) && ok;
  return ok;
}

void CBlocchi::Save(CSettingsFile& file) const {
  file.WriteInt(kToCutSection, "Num", GetSize());
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Save(file, i, kToCutSection);
}

// Empties this list before reading, so wingBlocks must be a different list. The stored count is
// clamped to keep a damaged file from driving the loop.
void CBlocchi::Load(CSettingsFile& file, const CBlocchi& wingBlocks) {
  RemoveAll();
  const int count = std::clamp(file.GetInt(kToCutSection, "Num", 0), 0, kMaxStoredBlocks);
  for (int i = 0; i < count; ++i) {
    CBlocco* b = AddNew();
    // A stored block whose wing block is gone is dropped and the later ones move up, so a position
    // in the list can differ from the index in the file.
    if (!b->Load(file, i, kToCutSection, wingBlocks)) items.pop_back();
  }
}

// Stops at the first block whose sections cannot be prepared, leaving the blocks made so far in
// the list. Writing back waits until all the joints are averaged, and is then tried on every block
// even after one fails.
bool CreateWingBlocks(CBlockOwner& project, CBlocchi& blocks) {
  blocks.RemoveAll();
  const auto& panels = project.Pannelli.items;
  // A wing tip has no sections to cut between.
  for (int i = 0; i <= project.Pannelli.LastBodyPanelIndex(); ++i) {
    const CPannello& panel = *panels[static_cast<size_t>(i)];
    // A panel with three stations gives two blocks, with SplitIndex 0 and 1; one with fewer than
    // two stations gives none.
    for (int j = 0; j + 1 < panel.Centine.GetSize(); ++j) {
      CBlocco* b = blocks.AddNew();
      b->project = &project;
      b->PanelIndex = i;
      b->SplitIndex = j;
      b->PanelDihedralAngle = panel.DiedroAngolo;
      if (!b->PrepareSections()) return false;
    }
  }
  if (blocks.GetSize() <= 1) return true;
  if (!blocks.JoinPanelEnds()) return false;
  bool ok = true;
  for (const auto& b : blocks.items) ok = b->WriteBackJoints() && ok;
  return ok;
}

namespace {
// A rib tilted by less is upright.
constexpr double kTinySectionTilt = 1e-7;
}  // namespace

// On success the value returned is the one BuildStationSections gave.
int CreateSections(CPannelli& panels) {
  CBlockOwner* project = BlockOwnerOf(panels.GetProject());
  if (!project) return 0;
  // Cleared before anything can fail in the panels, so an early return leaves no blocks from the
  // previous geometry.
  project->Blocchi.RemoveAll();
  if (!panels.BuildPanelGeometry()) return 0;
  const int result = panels.BuildStationSections(true);
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kCreatingSections), false);
  // Three steps for each station, two for its curves and outline and one for its tilt, plus the
  // five single steps between the stages.
  if (progress) progress->SetRange(0, 3 * panels.StationCount() + 5);
  int step = 0;
  auto advance = [&] {
    if (progress) progress->SetPosition(++step);
  };
  const int lastBody = panels.LastBodyPanelIndex();
  const int joining = project->JoiningType;
  for (int i = 0; i <= lastBody; ++i) {
    CPannello& p = *panels.items[i];
    for (int j = 0; j < p.Centine.GetSize(); ++j) {
      double& tilt = p.Centine.items[j]->Section.VerticalAngle;
      // Type 0 sets every rib upright and type 1 tilts each by its panel's dihedral. Type 2 tilts
      // only the wing's first rib here and zeroes the others, so that the loop below has just the
      // joint ribs to set.
      if (joining == 0)
        tilt = 0.0;
      else if (joining == 1)
        tilt = -p.DiedroAngolo;
      else if (joining == 2)
        tilt = i == 0 && j == 0 ? -p.DiedroAngolo : 0.0;
    }
  }
  advance();
  if (joining == 2) {
    // The joint rib bisects the dihedral break.
    for (int i = 0; i < lastBody; ++i) {
      CCentina* last = panels.items[i]->Centine.GetLastItem();
      CCentina* first = panels.items[i + 1]->Centine.items.empty() ? nullptr : panels.items[i + 1]->Centine.items.front().get();
      if (!last || !first) continue;
      // The break is shared equally with opposite signs: dihedral angles of 2 and 8 give d = 6, so
      // the last rib of the inner panel gets 3 and the first rib of the next one gets -3.
      const double d = first->Section.DihedralAngle - last->Section.DihedralAngle;
      last->Section.VerticalAngle = d / 2.0;
      first->Section.VerticalAngle = -d / 2.0;
    }
  }
  advance();
  // The tilt planes are set once all the angles are final and before the blocks are made from
  // these stations.
  for (int i = 0; i <= lastBody; ++i)
    for (int j = 0; j < panels.items[i]->Centine.GetSize(); ++j) panels.items[i]->Centine.items[j]->Section.SetTiltPlane(j);
  advance();
  if (!CreateWingBlocks(*project, project->Blocchi)) return 0;
  advance();
  advance();
  // Curves and outlines have to wait until the blocks exist, because WriteBackJoints replaces the
  // surface points of the joined stations.
  for (int i = 0; i <= lastBody; ++i) {
    for (auto& station : panels.items[i]->Centine.items) {
      if (!station->Section.BuildSurfaceCurves()) return 0;
      advance();
      if (!station->Section.BuildClosedOutline()) return 0;
      advance();
    }
  }
  for (int i = 0; i <= lastBody; ++i) {
    for (int j = 0; j < panels.items[i]->Centine.GetSize(); ++j) {
      CPanelSection& s = panels.items[i]->Centine.items[j]->Section;
      // The size of the angle decides, so a lean to either side counts; an upright rib has its
      // mark cleared in case an earlier run had tilted it.
      if (std::fabs(s.VerticalAngle) > kTinySectionTilt)
        s.BuildTilted(i, j);
      else
        s.IsTilted = 0;
      advance();
    }
  }
  return result;
}
