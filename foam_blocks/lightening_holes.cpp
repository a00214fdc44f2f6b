// Lightening holes through a block: one cut per pair of matching holes of
// its two end faces.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foam_blocks/block_owner.h"
#include "foam_blocks/foam_block.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/panel_section.h"
#include "wing/shapes.h"
#include "wing/station.h"

namespace {

// A hole's largest kerf leaves a tenth of its smaller size standing.
constexpr double kHoleKerfShare = 0.9;

bool HoleOutline(const CShape& hole, CPointArray& points, double& maxKerf) {
  points.RemoveAll();
  if (hole.outlines.empty() || !hole.outlines.front()) return false;
  const CQvxCurve& outline = *hole.outlines.front();
  if (!outline.GetVertexPoints(points) || points.IsEmpty()) return false;
  const CRectD box = outline.GetExtents();
  maxKerf = kHoleKerfShare * std::min(std::abs(box.Width()), std::abs(box.top - box.bottom));
  return true;
}

// The running length of a polyline at each vertex, as a share of the whole.
std::vector<double> LengthShares(const CPointArray& points) {
  std::vector<double> at(static_cast<size_t>(points.GetSize()), 0.0);
  for (int i = 1; i < points.GetSize(); ++i)
    at[static_cast<size_t>(i)] = at[static_cast<size_t>(i) - 1] +
                                 std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  const double total = at.back();
  if (total > 0.0)
    for (double& t : at) t /= total;
  return at;
}

CPointArray SampleAtShares(const CPointArray& points, const std::vector<double>& own,
                           const std::vector<double>& shares) {
  CPointArray out;
  size_t k = 0;
  for (const double t : shares) {
    while (k + 2 < own.size() && own[k + 1] < t) ++k;
    const double span = own[k + 1] - own[k];
    const double f = span > 0.0 ? std::clamp((t - own[k]) / span, 0.0, 1.0) : 0.0;
    const CPoint2D &a = points[static_cast<int>(k)], &b = points[static_cast<int>(k) + 1];
    out.AddPoint(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
  }
  return out;
}

// The two end outlines of a hole cut point for point: each keeps every one of
// its own vertices and gains the other's, placed by their share of the length,
// so the wire runs between like points and neither outline changes shape.
bool MatchOutlines(CPointArray& root, CPointArray& tip) {
  if (root.GetSize() < 2 || tip.GetSize() < 2) return false;
  const std::vector<double> a = LengthShares(root), b = LengthShares(tip);
  std::vector<double> shares(a);
  shares.insert(shares.end(), b.begin(), b.end());
  std::sort(shares.begin(), shares.end());
  shares.erase(std::unique(shares.begin(), shares.end(), [](double x, double y) { return y - x < 1e-12; }),
               shares.end());
  root = SampleAtShares(root, a, shares);
  tip = SampleAtShares(tip, b, shares);
  return root.GetSize() == tip.GetSize();
}

// A block's root face is its first station's side 1 and its tip face the
// second station's side 0.
CShapes* StationFaceHoles(const CBlocco& block, int side) {
  CCentina* station = block.GetSection(side);
  if (!station) return nullptr;
  const int face = side == 0 ? 1 : 0;
  station->BuildRibHoles(face);
  return &station->Alleggs[face].holes;
}

// The rib faces of a block lose the holes its cuts go through.
bool ApplyFaceHoles(const CBlocco& block) {
  bool ok = true;
  for (int side = 0; side < 2; ++side) {
    CCentina* station = block.GetSection(side);
    if (!station) return false;
    ok = station->Section.ApplyHoles(*station, side == 0 ? 1 : 0) && ok;
  }
  return ok;
}

}  // namespace

bool CBlocco::BuildHoleCuts(const CShapes& rootHoles, const CShapes& tipHoles) {
  Tagli.RemoveKinds(KindBit(CutKind::LighteningHole));
  if (rootHoles.GetSize() != tipHoles.GetSize()) return false;
  for (int i = 0; i < rootHoles.GetSize(); ++i) {
    CPointArray root, tip;
    double kerfRoot = 0.0, kerfTip = 0.0;
    if (!HoleOutline(*rootHoles.items[static_cast<size_t>(i)], root, kerfRoot) ||
        !HoleOutline(*tipHoles.items[static_cast<size_t>(i)], tip, kerfTip) || !MatchOutlines(root, tip)) {
      Tagli.RemoveKinds(KindBit(CutKind::LighteningHole));
      return false;
    }
    CTaglio* cut = Tagli.AddNew();
    cut->Kind = CutKind::LighteningHole;
    cut->ElementId = -1;
    cut->Name = platform::text::StrFormat(platform::LoadText(platform::text_id::kLighteningHoleCutName).c_str(), i + 1);
    cut->ElementIndex = i;
    cut->project = project;
    cut->SourcePoints[0] = root;
    cut->SourcePoints[1] = tip;
    cut->SetOutline(&cut->SourcePoints[0], &cut->SourcePoints[1]);
    cut->MaxKerfMM = {kerfRoot, kerfTip};
    cut->Modo = rootHoles.items[static_cast<size_t>(i)]->InOut;
  }
  return true;
}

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
    if (root && tip) CBlocco::EqualiseHoleCounts(*root, *tip);
    ok = (root && tip) && ok;
    if (!bays) ok = ApplyFaceHoles(*block) && ok;
    if (progress) progress->SetPosition(++step);
    const CShapes none;
    ok = block->BuildHoleCuts(root ? *root : none, tip ? *tip : none) && ok;
    if (progress) progress->SetPosition(++step);
  }
  if (!bays && !items.empty() && items.front()->project)
    ok = MergeTiltedRibHoles(items.front()->project->Pannelli) && ok;
  return ok;
}
