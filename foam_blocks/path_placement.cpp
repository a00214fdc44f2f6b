// A block's paths stacked in the foam block and placed on the machine.

#include <algorithm>

#include "foam_blocks/block_owner.h"
#include "foam_blocks/foam_block.h"
#include "wing/wing_settings.h"

namespace {

using namespace path_flag;
using namespace block_path;

// Compared directly with Strategy.TipoAllineaFacce. AlignSideShapingInFoam switches on the same
// numbers as bare literals, so the values must change together.
enum FaceAlignment { Middle = 0, RootFace = 1, TipFace = 2 };

// Without a project, a shared default set of foam values stands in, so callers need no null check
// and the reference stays valid.
const CProjectFoamValues& FoamOf(const CBlockOwner* project) {
  static const CProjectFoamValues kNone;
  return project ? project->FoamValues : kNone;
}

void ShiftPair(std::array<CPathPointArray, 2>& pair, double dx, double dy, double dz) {
  for (auto& list : pair)
    for (int i = 0; i < list.GetSize(); ++i) {
      list[i].x += dx;
      list[i].y += dy;
      list[i].z += dz;
    }
}

CBox3D PairBounds(const std::array<CPathPointArray, 2>& pair) {
  CBox3D b;
  b.SetUnion(pair[0].GetBounds(), pair[1].GetBounds());
  return b;
}

}  // namespace

// The x shift worked out from XYZBox[2] before anything is placed. With f = 1000, xmax = 600, o =
// 10 and no exchange, TipFace gives 1000 - 600 - 10 = 390, which puts xmax at 990.
double CBlocco::GetPlacementOffsetX() const {
  const double length = XYZBox[2].SizeX(), xmax = XYZBox[2].xmax;
  const double f = FoamOf(project).FoamSizeXMM, o = Strategy.AllineaFacceOffsetMM;
  const bool exchanged = LeftIndex != 0;
  switch (Strategy.TipoAllineaFacce) {
    case Middle: return (f - length) / 2.0 + o;
    case RootFace: return exchanged ? f - xmax + o : o;
    case TipFace: return exchanged ? -o : f - xmax - o;
    default: return 0.0;
  }
}

// Footprint is cleared first, so a failed projection leaves no old measurement behind. The offset
// is handed to the projection and XYZPath itself is not moved.
bool CBlocco::ComputeFootprint() {
  Footprint.SetNull();
  // The faces of the paths placed at their offset, as bounds only.
  CRectD faces[2];
  if (!ProjectedBoundsMasked(XYZPath[0], XYZPath[1], 0.0, FoamOf(project).FoamSizeXMM,
                             GetPlacementOffsetX(), kSurface, faces))
    return false;
  const CRectD &a = faces[0], &b = faces[1];
  Footprint.left = std::min(a.left, b.left);
  Footprint.right = std::max(a.right, b.right);
  Footprint.top = std::max(a.top, b.top);
  Footprint.bottom = std::min(a.bottom, b.bottom);
  return true;
}

// Starts afresh from the unplaced paths, so it must run before AlignInFoam, AlignSideShapingInFoam
// and PlaceOnMachine, and calling it again discards their shifts. cutAfter must already be placed,
// because its TopLevel becomes this block's BaseLevel.
bool CBlocco::PlaceInFoam(int /*jobIndex*/, const CBlocco* cutAfter) {
  PlacedXYZPath = XYZPath;
  PlacedShapingXYZPath = ShapingXYZPath;
  PlacedSideShapingXYZPath = SideShapingXYZPath;
  // A Footprint that is not empty is reused without measuring again. If measuring fails, placement
  // still goes on and only the return value reports it.
  const bool measured = !Footprint.IsEmpty() || ComputeFootprint();
  BaseLevel = cutAfter ? cutAfter->TopLevel : 0.0;
  double lift = BaseLevel + Strategy.LowerSpaceMM;
  // Only a footprint reaching below zero adds to the lift. BaseLevel 50, LowerSpaceMM 5 and bottom
  // -3 give a lift of 58; with top 20 and UpperSpaceMM 4, TopLevel becomes 82.
  if (Footprint.bottom < 0.0) lift += -Footprint.bottom;
  TopLevel = Footprint.top + Strategy.UpperSpaceMM + lift;
  for (auto* pair : {&PlacedXYZPath, &PlacedShapingXYZPath, &PlacedSideShapingXYZPath})
    ShiftPair(*pair, 0.0, Strategy.OffsetYMM, lift);
  // A block without its side rectangle simply has no side shaping.
  FitSideShapingToLevels();
  const CProjectFoamValues& foam = FoamOf(project);
  const double exitY = CurrentWingSettings().LenTrattoUscitaFrontMM + foam.FoamSizeYMM;
  // Set after the shift, so the flagged ends and levels are absolute and do not carry OffsetYMM or
  // the lift. The side shaping path is left out because FitSideShapingToLevels has already set its
  // levels.
  for (auto* pair : {&PlacedXYZPath, &PlacedShapingXYZPath}) {
    for (auto& list : *pair) {
      list.SetYMasked(0.0, kHomeEnd, false);
      list.SetYMasked(exitY, kFarEnd, false);
      list.SetZMasked(foam.FoamSizeZMM + foam.SafeZMM, kSafeHeight, false);
      list.SetZMasked(BaseLevel, kLowerLine, false);
      list.SetZMasked(TopLevel, kUpperLine, false);
    }
  }
  return measured;
}

// Measures the placed path itself, so a repeated call finds it already aligned and shifts by about
// zero. With f = 1000, a box from 100 to 700 and o = 10, RootFace without exchange gives dx = -90
// and xmin lands at 10. The shift stays even when the projection fails.
bool CBlocco::AlignInFoam() {
  const CBox3D box = PairBounds(PlacedXYZPath);
  const double f = FoamOf(project).FoamSizeXMM, o = Strategy.AllineaFacceOffsetMM;
  const bool exchanged = LeftIndex != 0;
  double dx = 0.0;
  switch (Strategy.TipoAllineaFacce) {
    case Middle: dx = f / 2.0 - box.Center().x + o; break;
    case RootFace: dx = exchanged ? f - box.xmax + o : o - box.xmin; break;
    case TipFace: dx = exchanged ? -box.xmin - o : f - box.xmax - o; break;
    default: break;
  }
  ShiftPair(PlacedXYZPath, dx, 0.0, 0.0);
  return ProjectToCarriagePlanes(PlacedXYZPath[0], PlacedXYZPath[1], 0.0, f, 0.0, 0.0, PlacedCarriagePath[0],
                                 PlacedCarriagePath[1]);
}

bool CBlocco::PlaceOnMachine() {
  const CProjectFoamValues& foam = FoamOf(project);
  MachineXYZPath = PlacedXYZPath;
  // The machine's axes are offset by one letter: OXMM moves the path along y and OYMM along z.
  ShiftPair(MachineXYZPath, 0.0, foam.OXMM, foam.OYMM);
  for (auto& list : MachineXYZPath) {
    // The shift above also moved the end points, so home is put back to 0. The far end is measured
    // from machine zero and therefore includes OXMM.
    list.SetYMasked(0.0, kHomeEnd, false);
    list.SetYMasked(foam.OXMM + foam.FoamSizeYMM + CurrentWingSettings().LenTrattoUscitaFrontMM, kFarEnd, false);
  }
  const double f = foam.FoamSizeXMM;
  // The foam's faces and the carriages' planes in one walk; a failure leaves
  // all four empty, so none keeps an old path.
  const double planeX[4] = {0.0, f, -foam.DLeftMM, f + foam.DRightMM};
  // Same order as planeX: the two foam faces, then the two carriages. With f = 1000, DLeftMM = 150
  // and DRightMM = 200, the carriage planes are at -150 and 1200.
  CPointArray* const out[4] = {&FoamFacePath[0], &FoamFacePath[1], &MachinePath[0], &MachinePath[1]};
  return ProjectToPlanes(MachineXYZPath[0], MachineXYZPath[1], planeX, out, 4);
}

// ---- block steps ------------------------------------------------------------------

bool CBlocco::PrepareForPaths(int /*blockIndex*/, int currentEnd) {
  for (auto* pair : {&ShapingCutPath, &ShapingCutPathCopy})
    for (auto& list : *pair) list.RemoveAll();
  const int jobShaping = project ? project->FoamValues.TipoLE_TE_Shaping : 0;
  // Returning here is a success with both shaping paths empty, and CurrentEnd keeps its old value.
  if (Strategy.effectiveShapingType != kIndependentShaping || jobShaping != kApplyAllShaping) return true;
  CurrentEnd = currentEnd;
  // Reads CurrentEnd, so it must follow the assignment above. It also sets StartAtTE, StartMarker
  // and EndMarker, which the word tables below depend on.
  SetCornersAtEnds();
  const bool stations = GetSection(0) && GetSection(1);
  struct Corner {
    int speed, flags;
  };
  // Keeps the corner's height but replaces its x with the shaping x. Both sides get the same four
  // words, so their points stay matched by index; if either station is missing, nothing is added.
  const auto addEnd = [&](bool trailingEdge, const std::array<CPoint2D, 2>& corner, const Corner (&words)[4]) {
    if (!stations) return;
    for (const Corner& w : words)
      for (int s = 0; s < 2; ++s) {
        CPoint2D p = corner[static_cast<size_t>(s)];
        p.x = GetShapingX(s, trailingEdge);
        AppendPathPoint(ShapingCutPath[static_cast<size_t>(s)], p, w.speed, w.flags, 0, -1);
      }
  };
  const Corner startWords[4] = {{kSpeed1, StartMarker + kLowerLine}, {kSpeed1, kLowerLine}, {kSpeed1, kUpperLine},
                                {kFast, kSafeHeight}};
  // Mirrors the start: fast at safe height and to the upper line, then cutting down and leaving
  // along the lower line at the end marker.
  const Corner endWords[4] = {{kFast, kSafeHeight}, {kFast, kUpperLine}, {kSpeed1, kLowerLine},
                              {kSpeed1, EndMarker + kLowerLine}};
  addEnd(StartAtTE != 0, StartCorner, startWords);
  addEnd(StartAtTE == 0, EndCorner, endWords);
  ShapingCutPathCopy = ShapingCutPath;
  return true;
}

bool CBlocco::BuildSideShapingPath() {
  for (auto& list : SideShapingPath) list.RemoveAll();
  if (!GetSection(0) || !GetSection(1)) return false;
  std::array<double, 2> high{}, low{};
  for (int s = 0; s < 2; ++s) {
    const CRectD r = XYPath[static_cast<size_t>(s)].GetBoundsMasked(kSurface);
    // For a top-down block the heights are negated and swap roles, so top stays the larger: a
    // range of -4 to 10 becomes -10 to 4.
    const double top = TOP_DOWN ? -r.bottom : r.top, bottom = TOP_DOWN ? -r.top : r.bottom;
    // Reaches 1.2 times the spacing past the surface; FitSideShapingToLevels later trims whatever
    // passes the block's levels.
    high[static_cast<size_t>(s)] = top + 1.2 * Strategy.UpperSpaceMM;
    low[static_cast<size_t>(s)] = bottom - 1.2 * Strategy.LowerSpaceMM;
  }
  for (const bool trailingEdge : {true, false})
    for (int s = 0; s < 2; ++s) {
      const double x = GetShapingX(s, trailingEdge);
      // Four points per edge, trailing edge first. FitSideShapingToLevels relies on this grouping
      // and replaces the heights of the first and last point, so the -1.0 values only hold their
      // places.
      for (const double y : {-1.0, low[static_cast<size_t>(s)], high[static_cast<size_t>(s)], -1.0})
        AppendPathPoint(SideShapingPath[static_cast<size_t>(s)], CPoint2D(x, y), kSpeed1, kSurface, 0, -1);
    }
  return true;
}

// Needs BaseLevel, TopLevel and the lift to be applied already. A path with the wrong number of
// points on either side is emptied on both, so the sides never differ.
bool CBlocco::FitSideShapingToLevels() {
  auto& pair = PlacedSideShapingXYZPath;
  if (pair[0].GetSize() != kSideRectanglePoints || pair[1].GetSize() != kSideRectanglePoints) {
    for (auto& list : pair) list.RemoveAll();
    return false;
  }
  for (auto& list : pair)
    for (int g = 0; g < kSideRectanglePoints; g += 4) {
      // Each group becomes a run from BaseLevel up to TopLevel, its outer points straight below
      // and above the inner ones. With levels 50 and 82, inner heights 45 and 90 are clamped to 50
      // and 82.
      list[g].z = BaseLevel;
      list[g].x = list[g + 1].x;
      list[g + 1].z = std::max(list[g + 1].z, BaseLevel);
      list[g + 3].z = TopLevel;
      list[g + 3].x = list[g + 2].x;
      list[g + 2].z = std::min(list[g + 2].z, TopLevel);
    }
  return true;
}

// After the turn the former x extent lies along y, so the face alignment of AlignInFoam is applied
// to y here. The turn is not undone, so a second call without PlaceInFoam in between would rotate
// the path again.
void CBlocco::AlignSideShapingInFoam() {
  auto& pair = PlacedSideShapingXYZPath;
  for (auto& list : pair)
    for (int i = 0; i < list.GetSize(); ++i) {
      // A quarter turn about z: (x, y) -> (-y, x).
      const double x = list[i].x, y = list[i].y;
      list[i].x = -y;
      list[i].y = x;
    }
  CBox3D box;
  box.SetUnion(pair[0].GetBounds(), pair[1].GetBounds());
  const double f = project ? project->FoamValues.FoamSizeXMM : 0.0, o = Strategy.AllineaFacceOffsetMM;
  const bool exchanged = LeftIndex != 0;
  double dy = 0.0;
  switch (Strategy.TipoAllineaFacce) {
    case 0: dy = f / 2.0 - box.Center().y + o; break;
    case 1: dy = exchanged ? f - box.ymax + o : o - box.ymin; break;
    case 2: dy = (exchanged ? -box.ymin : f - box.ymax) - o; break;
    default: break;
  }
  ShiftPair(pair, 0.0, dy, 0.0);
}
