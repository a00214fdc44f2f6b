// Lightening holes through a block: one cut per pair of matching holes of
// its two end faces.

#include <algorithm>
#include <memory>

#include "foam_cutting/foam_block.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/shapes.h"
#include "wing/station.h"
#include "wing/progetto.h"
#include "wing_geometry/rib_holes.h"

namespace {

// A hole's largest kerf leaves a tenth of its smaller size standing.
constexpr double kHoleKerfShare = 0.9;

// Only the hole's first outline is used. The kerf limit comes from the smaller side of its box: a
// hole 20 by 8 gives 0.9 * 8 = 7.2. The result is false when there is no outline or it has no
// vertices.
bool HoleOutline(const CShape& hole, CPointArray& points, double& maxKerf) {
  points.RemoveAll();
  if (hole.outlines.empty() || !hole.outlines.front()) return false;
  const CQvxCurve& outline = *hole.outlines.front();
  if (!outline.GetVertexPoints(points) || points.IsEmpty()) return false;
  const CRectD box = outline.GetExtents();
  maxKerf = kHoleKerfShare * std::min(std::abs(box.Width()), std::abs(box.top - box.bottom));
  return true;
}

// A block's root face is its first station's side 1 and its tip face the
// second station's side 0.
CShapes* StationFaceHoles(const CBlocco& block, int side) {
  CCentina* station = block.GetSection(side);
  if (!station) return nullptr;
  const int face = side == 0 ? 1 : 0;
  // The holes are built anew on each call, and the returned pointer leads into the station itself,
  // so what the caller removes from the list is removed from the station.
  station->BuildRibHoles(face);
  return &station->Alleggs[face].holes;
}

// The rib faces of a block lose the holes its cuts go through.
bool ApplyFaceHoles(const CBlocco& block) {
  bool ok = true;
  for (int side = 0; side < 2; ++side) {
    CCentina* station = block.GetSection(side);
    if (!station) return false;
    // The second face is handled even when the first one failed.
    ok = station->Section.ApplyHoles(*station, side == 0 ? 1 : 0) && ok;
  }
  return ok;
}

}  // namespace

// Earlier hole cuts are removed first, so repeated calls do not pile up. The result is all or
// nothing: unequal counts or one unusable outline leave the block without hole cuts. Two empty
// lists succeed with no cuts.
bool CBlocco::BuildHoleCuts(const CShapes& rootHoles, const CShapes& tipHoles) {
  Tagli.RemoveKinds(KindBit(CutKind::LighteningHole));
  if (rootHoles.GetSize() != tipHoles.GetSize()) return false;
  for (int i = 0; i < rootHoles.GetSize(); ++i) {
    CPointArray root, tip;
    double kerfRoot = 0.0, kerfTip = 0.0;
    if (!HoleOutline(*rootHoles.items[static_cast<size_t>(i)], root, kerfRoot) ||
        !HoleOutline(*tipHoles.items[static_cast<size_t>(i)], tip, kerfTip)) {
      Tagli.RemoveKinds(KindBit(CutKind::LighteningHole));
      return false;
    }
    CTaglio* cut = Tagli.AddNew();
    cut->Kind = CutKind::LighteningHole;
    cut->ElementId = -1;
    cut->Name = platform::text::StrFormat("Hole #%i", i + 1);
    cut->ElementIndex = i;
    cut->project = project;
    // The outlines are stored in the cut before SetOutline, which is given pointers to the cut's
    // own points and not to the locals of this loop.
    cut->SourcePoints[0] = root;
    cut->SourcePoints[1] = tip;
    cut->SetOutline(&cut->SourcePoints[0], &cut->SourcePoints[1]);
    cut->MaxKerfMM = {kerfRoot, kerfTip};
  }
  return true;
}

// With five root holes and three tip holes, the two narrowest root holes go. At most one of the
// loops does any work.
void CBlocco::EqualiseHoleCounts(CShapes& rootHoles, CShapes& tipHoles) {
  while (tipHoles.GetSize() < rootHoles.GetSize()) rootHoles.RemoveNarrowest();
  while (rootHoles.GetSize() < tipHoles.GetSize()) tipHoles.RemoveNarrowest();
}

bool CBlocchi::ApplyLighteningHoles(bool showProgress, const HoleBays& bays) {
  std::unique_ptr<platform::Progress> progress;
  if (showProgress && GetSize() > 0) {
    progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kHolesProgress), false);
    if (progress) progress->SetRange(0, 2 * GetSize());
  }
  const HoleBays lookup = bays ? bays : HoleBays(StationFaceHoles);
  bool ok = true;
  int step = 0;
  for (const auto& block : items) {
    CShapes* root = lookup(*block, 0);
    CShapes* tip = lookup(*block, 1);
    // Must come before the faces are changed and the cuts are built: the pointers lead into the
    // stations, so both steps then see the same reduced lists.
    if (root && tip) CBlocco::EqualiseHoleCounts(*root, *tip);
    ok = (root && tip) && ok;
    // Holes supplied through bays leave the rib faces as they are; the same holds for the merge
    // after the loop.
    if (!bays) ok = ApplyFaceHoles(*block) && ok;
    if (progress) progress->SetPosition(++step);
    // Stands in for a missing face, so that BuildHoleCuts still clears the block's earlier hole
    // cuts.
    const CShapes none;
    ok = block->BuildHoleCuts(root ? *root : none, tip ? *tip : none) && ok;
    if (progress) progress->SetPosition(++step);
  }
  if (!bays && !items.empty() && items.front()->project)
    ok = MergeTiltedRibHoles(items.front()->project->Pannelli) && ok;
  return ok;
}
