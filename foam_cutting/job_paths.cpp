// The job's path computation: every block's paths in cutting order, the
// foam sized and stacked, the two job-level shaping paths, the placement
// of a job on the machine and its limit test.

#include <algorithm>
#include <cmath>

#include "drawing/entity_trim.h"
#include "foam_blocks/foam_block.h"
#include "foam_blocks/mean_line_samples.h"
#include "foam_cutting/job_paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_settings.h"

namespace tid = platform::text_id;
using namespace path_flag;
using namespace block_path;

namespace {

// The shaping walk reads points 1, 2, 5 and 6 of a block's list by index, so a list of fewer than
// seven points would be read past its end.
constexpr int kMinShapingPoints = 7;
// Absorbs rounding at the limits: an extent that starts at -1e-9 still counts as starting at 0.
constexpr double kLimitTolerance = 1e-7;

using PathPair = std::array<CPathPointArray, 2>;

// The two ends of the wire at the carriages' home faces, with given words.
void AddSyntheticPair(PathPair& pair, double length, int flags, int speed) {
  // The left end sits at x 0 and the right end at the wire's length. y and z stay 0 here, because
  // SetAnchors later sets y from the home and far flags and z from the safe-height flag.
  for (int s = 0; s < 2; ++s) {
    CPathPoint p(s == 0 ? 0.0 : length, 0.0, 0.0);
    p.tag = speed;
    p.kind = flags;
    p.extra = 0;
    p.tag2 = -1;
    pair[s].Add(p);
  }
}

// The last pair again, with other flags and speed class.
void AddRepeatedPair(PathPair& pair, int flags, int speed) {
  // Each list repeats its own last point, position included, so the two lists stay paired. A
  // repeated point given a home or far flag becomes a level move: SetAnchors changes its y and
  // leaves its height. An empty list has nothing to repeat and is passed over.
  for (auto& list : pair) {
    if (list.GetSize() == 0) continue;
    CPathPoint p = list[list.GetSize() - 1];
    p.tag = speed;
    p.kind = flags;
    list.Add(p);
  }
}

// The copied points keep the flags their block gave them; only the speed class is replaced.
void AddCopiedPair(PathPair& pair, const CPathPoint& left, const CPathPoint& right, int speed) {
  for (int s = 0; s < 2; ++s) {
    CPathPoint p = s == 0 ? left : right;
    p.tag = speed;
    pair[s].Add(p);
  }
}

// Turns flags into positions. It must run once the path is complete, since points added afterwards
// would keep the placeholder coordinates they were built with. A point flagged both safe height
// and far end gets its y and its z here.
void SetAnchors(PathPair& pair, double farY, double safeZ) {
  for (auto& list : pair) {
    list.SetYMasked(0.0, kHomeEnd, false);
    list.SetYMasked(farY, kFarEnd, false);
    list.SetZMasked(safeZ, kSafeHeight, false);
  }
}

// Projects onto two planes; on success the polylines follow the lists, on
// failure both polylines are reset.
void ProjectWithPreview(const PathPair& pair, double leftX, double rightX, double extraLeft, double extraRight,
                        std::array<CPointArray, 2>& out, std::array<CQvxCurve, 2>& curves) {
  // Nothing is returned, so a failed projection shows to the callers only through the reset
  // curves.
  if (CBlocco::ProjectToCarriagePlanes(pair[0], pair[1], leftX, rightX, extraLeft, extraRight, out[0], out[1])) {
    for (int s = 0; s < 2; ++s)
      if (!drawing::SetPolylineFromPoints(curves[s], out[s])) curves[s].Reset(false, false);
  } else {
    for (auto& c : curves) c.Reset(false, false);
  }
}

bool HasEnough(const PathPair& pair, int n) { return pair[0].GetSize() >= n && pair[1].GetSize() >= n; }

// The speed class of point k belongs to the move from k-1 to k, so the first point's class is left
// alone. Flags are read from the left list and the result is written to both, which keeps the two
// carriages in the same class.
void NormalizeShapingSpeeds(PathPair& pair) {
  if (pair[0].GetSize() != pair[1].GetSize()) return;
  constexpr int kFastBits = kHomeEnd | kFarEnd | kSafeHeight;
  for (int k = 1; k < pair[0].GetSize(); ++k) {
    // A move is fast only when both of its ends share the home, far or safe-height flag. From safe
    // height at home to safe height at the far end the shared flag is the safe height, so it is
    // fast; from the far end to a point inside the foam nothing is shared.
    const bool fast = (pair[0][k - 1].kind & pair[0][k].kind & kFastBits) != 0;
    if (fast) {
      pair[0][k].tag = pair[1][k].tag = kFast;
    } else if (pair[0][k].tag == kFast) {
      // Only a fast class is lowered here; a slower class chosen by the builder stays.
      pair[0][k].tag = pair[1][k].tag = kSpeed1;
    }
  }
}

void ShiftPair(PathPair& pair, double dx, double dy, double dz) {
  for (auto& list : pair)
    for (int i = 0; i < list.GetSize(); ++i) {
      list[i].x += dx;
      list[i].y += dy;
      list[i].z += dz;
    }
}

// Bounds of a list over the points with (matching) or without the mask.
struct RectAccumulator {
  CRectD rect;
  // The first rectangle is taken as it is; a union with the initial rect could pull an unrelated
  // position into the bounds.
  bool any = false;
  void Add(const CRectD& r) {
    if (!any) rect = r;
    else rect.SetUnion(rect.left, rect.top, rect.right, rect.bottom, r.left, r.top, r.right, r.bottom);
    any = true;
  }
};

void CheckCarriageLimits(const CRectD& r, double maxX, double maxY, int carriageName,
                         std::vector<std::string>& problems) {
  const std::string prefix = platform::LoadText(carriageName) + ": ";
  const auto axis = [&](const char* letter, double size, double low, double high, double max) {
    // A path longer than the travel fits at no offset, so that one message replaces the two about
    // position.
    if (size > max + kLimitTolerance) {
      problems.push_back(prefix + platform::FormatText(tid::kLimitTooLong, letter));
      return;
    }
    // With a travel of 1000, a path from -5 to 900 fits by size but starts below zero, while one
    // from 200 to 1050 runs out at the top. Once the size test has passed, only one of the two can
    // apply.
    if (low < -kLimitTolerance) problems.push_back(prefix + platform::FormatText(tid::kLimitNegative, letter));
    if (high > max + kLimitTolerance)
      problems.push_back(prefix + platform::FormatText(tid::kLimitOutOfRange, letter));
  };
  axis("X", r.Width(), r.left, r.right, maxX);
  axis("Y", r.Height(), r.bottom, r.top, maxY);
}

}  // namespace

std::string FormatLimitTestReport(const std::vector<std::string>& problems) {
  if (problems.empty()) return platform::LoadText(tid::kLimitTestOK);
  std::string text = platform::LoadText(tid::kLimitTestNotOK) + "\n\n";
  for (const auto& p : problems) text += "- " + p + "\n";
  return text;
}

// ---- the job ------------------------------------------------------------------------

FoamJobRef FoamJobOf(CProgetto& project) {
  return {project.FoamJob, project.BlocchiToCut, project.PathLabels, project.FoamValues, project.GetName()};
}

// A place in the order holds an index into the block list: with the order {2, 0}, place 0 gives
// block 2 and place 1 gives block 0. A place or index out of range gives null, which
// ComputeMainJob relies on when it asks for the block after the last one.
CBlocco* BlockInCuttingOrder(const FoamJobRef& job, int i) {
  const auto& order = job.job.IndiciBlocchiToCut;
  if (i < 0 || i >= static_cast<int>(order.size())) return nullptr;
  const int c = order[static_cast<size_t>(i)];
  return c >= 0 && c < job.blocks.GetSize() ? job.blocks.GetAt(c) : nullptr;
}

CBlocco* BlockInCuttingOrder(CProgetto& project, int i) { return BlockInCuttingOrder(FoamJobOf(project), i); }

// A block counts only when its own strategy asks for independent shaping and the project applies
// shaping to all. Otherwise the result is 0, and BuildLeTeShapingPaths leaves its path empty.
int CountShapedBlocks(const CProgetto& project) {
  if (project.FoamValues.TipoLE_TE_Shaping != kApplyAllShaping) return 0;
  int n = 0;
  for (const auto& b : project.BlocchiToCut.items) n += b->Strategy.LE_TE_ShapingType == kIndependentShaping;
  return n;
}

bool ComputeCuttingPaths(CProgetto& project) {
  // The sections stay as they are while the paths are built.
  const ScopedMeanLineSamples meanLineSamples;
  project.PathLabels.RemoveAll();
  // Every picked block is reset before the first one is built, including blocks that have no place
  // in the cutting order.
  for (const auto& b : project.BlocchiToCut.items) b->ResetForPaths();
  const int n = static_cast<int>(project.FoamJob.IndiciBlocchiToCut.size());
  int end = 1;
  const CBlocco* previous = nullptr;
  bool all = true;
  for (int i = 0; i < n; ++i) {
    CBlocco* b = BlockInCuttingOrder(project, i);
    if (!b) continue;
    const int c = project.FoamJob.IndiciBlocchiToCut[static_cast<size_t>(i)];
    b->PrepareForPaths(i, end);
    // CollectJobPath puts the LeTeShaping path ahead of the blocks, and that path stops at the far
    // end. With shaped blocks the first block therefore gets the opposite end, 0 instead of 1,
    // while PrepareForPaths has already received the 1.
    if (i == 0 && CountShapedBlocks(project) > 0) end = end == 0 ? 1 : 0;
    // From the second built block on, this equals end. The two differ only for a first block with
    // shaping, where end is 0 and this is 1.
    const int previousEnd = previous ? previous->CurrentEnd : 1;
    bool ok = b->BuildXYFullPath(c, end, previousEnd, i == n - 1);
    b->BuildSideShapingPath();
    // The XYZ and carriage paths are built only after the XY path succeeded. A failing block makes
    // the total result false, but the loop still goes on to the other blocks.
    ok = ok && b->BuildXYZFullPath() && b->BuildCarriagePaths();
    all = all && ok;
    // Read after the build, so that the next block starts from the end this one finished at.
    end = b->CurrentEnd;
    previous = b;
  }
  return all;
}

void FitFoamSizeToBlocks(CProgetto& project) {
  CFoamJob& j = project.FoamJob;
  CProjectFoamValues& f = project.FoamValues;
  j.NeededLengthMM = j.NeededWidthMM = j.NeededHeightMM = 0.0;
  for (const auto& b : project.BlocchiToCut.items) {
    const CCuttingStrategy& s = b->Strategy;
    // Length and width are the largest of any single block, since the blocks lie over each other.
    // A box 500 long with 10 of shaping distance at root and tip needs 520.
    const double length = b->XYZBox[2].SizeX() + s.RootShapingDistanceMM + s.TipShapingDistanceMM;
    double width = b->XYZBox[2].SizeY() + s.OffsetYMM;
    // Each edge counts with the larger of its two distances: leading 5 and 8 with trailing 3 and 2
    // add 8 + 3 = 11.
    if (s.LE_TE_ShapingType != kNoShaping)
      width += std::max(s.LE_ShapingDistanceMM[0], s.LE_ShapingDistanceMM[1]) +
               std::max(s.TE_ShapingDistanceMM[0], s.TE_ShapingDistanceMM[1]);
    j.NeededLengthMM = std::max(j.NeededLengthMM, length);
    j.NeededWidthMM = std::max(j.NeededWidthMM, width);
  }
  // The foam only grows here; a size larger than needed is kept.
  f.FoamSizeXMM = std::max(f.FoamSizeXMM, j.NeededLengthMM);
  f.FoamSizeYMM = std::max(f.FoamSizeYMM, j.NeededWidthMM);
  for (const auto& b : project.BlocchiToCut.items) {
    b->ComputeFootprint();
    // Heights are summed, not maximised, because the blocks are stacked, each with its own space
    // below and above.
    j.NeededHeightMM += b->Footprint.Height() + b->Strategy.LowerSpaceMM + b->Strategy.UpperSpaceMM;
  }
  f.FoamSizeXMM = std::max(f.FoamSizeXMM, j.NeededLengthMM);
  f.FoamSizeYMM = std::max(f.FoamSizeYMM, j.NeededWidthMM);
  if (!f.IGNORE_MIN_Z) f.FoamSizeZMM = std::max(f.FoamSizeZMM, j.NeededHeightMM);
}

void FitFoamLengthToSideShaping(CProgetto& project) {
  for (const auto& b : project.BlocchiToCut.items) {
    CBox3D box;
    // Uses the placed rectangles, so the blocks must have gone through PlaceInFoam first. Only the
    // foam's X size is raised.
    box.SetUnion(b->PlacedSideShapingXYZPath[0].GetBounds(), b->PlacedSideShapingXYZPath[1].GetBounds());
    project.FoamValues.FoamSizeXMM = std::max(project.FoamValues.FoamSizeXMM, box.SizeX());
  }
}

void AlignBlocksInFoam(CProgetto& project) {
  for (const auto& b : project.BlocchiToCut.items) {
    b->AlignInFoam();
    b->AlignSideShapingInFoam();
  }
}

bool ComputeMainJob(CProgetto& project) {
  platform::WaitCursor wait;
  FitFoamSizeToBlocks(project);
  bool all = true;
  const int n = static_cast<int>(project.FoamJob.IndiciBlocchiToCut.size());
  // Runs from the last place to the first because each block is placed against the one that
  // follows it in the order, which must already be in position. The last block gets null.
  for (int i = n - 1; i >= 0; --i) {
    CBlocco* b = BlockInCuttingOrder(project, i);
    if (!b) continue;
    // The call stands before "&& all" so that the remaining blocks are still placed after one has
    // failed.
    all = b->PlaceInFoam(project.FoamJob.IndiciBlocchiToCut[static_cast<size_t>(i)], BlockInCuttingOrder(project, i + 1)) && all;
  }
  // The order matters: this can still lengthen the foam, the alignment then works with the final
  // size, and the two shaping paths copy the aligned points.
  FitFoamLengthToSideShaping(project);
  AlignBlocksInFoam(project);
  BuildLeTeShapingPaths(project);
  BuildSideShapingPaths(project);
  return all;
}

namespace {

// The walk both shaping paths share: in at the home end, the blocks from the
// last to the first at the home side, over the foam at the safe height, the
// blocks from the first to the last at the far side. A block that gives no
// points of its own is passed by a synthetic pair and a repeated one. The
// count of blocks that gave their home-side points is returned.
template <class HomeSide, class FarSide>
int WalkShapingPath(PathPair& pair, double length, int n, HomeSide&& homeSide, FarSide&& farSide) {
  // A callback returns false before it adds anything, or true after adding its whole passage. With
  // two blocks that both return false the walk makes 1 + 4 + 2 + 4 = 11 pairs and returns 0.
  AddSyntheticPair(pair, length, kLowerLine + kHomeEnd, kSpeed1);
  int counted = 0;
  for (int i = n - 1; i >= 0; --i) {
    if (homeSide(i)) {
      ++counted;
      continue;
    }
    AddSyntheticPair(pair, length, kLowerLine + kHomeEnd, kSpeed1);
    AddRepeatedPair(pair, kUpperLine + kHomeEnd, kFast);
  }
  // The wire rises at the home end and then crosses to the far end, so that it passes above the
  // foam rather than through it. Both pairs carry the safe-height flag and take their z from
  // SetAnchors.
  AddSyntheticPair(pair, length, kSafeHeight + kHomeEnd, kFast);
  AddSyntheticPair(pair, length, kSafeHeight + kFarEnd, kFast);
  for (int i = 0; i < n; ++i) {
    if (farSide(i)) continue;
    AddSyntheticPair(pair, length, kUpperLine + kFarEnd, kFast);
    AddRepeatedPair(pair, kLowerLine + kFarEnd, kSpeed1);
  }
  return counted;
}

}  // namespace

void BuildLeTeShapingPaths(CProgetto& project) {
  CShapingPath& sp = project.FoamJob.LeTeShaping;
  PathPair& pair = sp.path;
  for (auto& list : pair) list.RemoveAll();
  if (CountShapedBlocks(project) == 0) return;
  const int n = static_cast<int>(project.FoamJob.IndiciBlocchiToCut.size());
  // Gives null for an empty place or for a list too short at either wire end, so the callbacks
  // below can index points 1 to 6 without further tests.
  const auto shaping = [&project](int i) -> const PathPair* {
    const CBlocco* b = BlockInCuttingOrder(project, i);
    return b && HasEnough(b->PlacedShapingXYZPath, kMinShapingPoints) ? &b->PlacedShapingXYZPath : nullptr;
  };
  const int counted = WalkShapingPath(
      pair, project.FoamValues.FoamSizeXMM, n,
      [&](int i) {
        const PathPair* s = shaping(i);
        if (!s) return false;
        AddCopiedPair(pair, (*s)[0][1], (*s)[1][1], kSpeed1);
        AddCopiedPair(pair, (*s)[0][2], (*s)[1][2], kSpeed1);
        // The home side is walked from the last block to the first, so place 0 is its end. The
        // repeated point keeps its height and is moved to y 0 by SetAnchors, which takes the wire
        // out of the foam level.
        if (i == 0) AddRepeatedPair(pair, kUpperLine + kHomeEnd, kSpeed1);
        return true;
      },
      [&](int i) {
        const PathPair* s = shaping(i);
        if (!s) return false;
        if (i == 0) AddRepeatedPair(pair, kUpperLine + kFarEnd, kFast);
        AddCopiedPair(pair, (*s)[0][5], (*s)[1][5], kSpeed1);
        AddCopiedPair(pair, (*s)[0][6], (*s)[1][6], kSpeed1);
        if (i == n - 1) AddRepeatedPair(pair, kLowerLine + kFarEnd, kSpeed1);
        return true;
      });
  // Blocks may ask for shaping and still give too few points. The path would then hold synthetic
  // pairs alone, so it is dropped.
  if (counted == 0) {
    for (auto& list : pair) list.RemoveAll();
    return;
  }
  // The far anchor lies beyond the foam by the exit length: a foam width of 600 with an exit of 20
  // puts it at 620.
  SetAnchors(pair, CurrentWingSettings().LenTrattoUscitaFrontMM + project.FoamValues.FoamSizeYMM,
             project.FoamValues.FoamSizeZMM + project.FoamValues.SafeZMM);
  NormalizeShapingSpeeds(pair);
  ProjectWithPreview(pair, 0.0, project.FoamValues.FoamSizeXMM, 0.0, 0.0, sp.preview, sp.previewCurve);
}

void BuildSideShapingPaths(CProgetto& project) {
  CShapingPath& sp = project.FoamJob.SideShaping;
  PathPair& pair = sp.path;
  for (auto& list : pair) list.RemoveAll();
  const double length = project.FoamValues.FoamSizeYMM;
  const int n = static_cast<int>(project.FoamJob.IndiciBlocchiToCut.size());
  // A side shaping list is used only with its exact point count, because points k and k + 4 are
  // read as the two wire ends of one position.
  const auto rectangle = [&project](int i, int side) -> const CPathPointArray* {
    const CBlocco* b = BlockInCuttingOrder(project, i);
    if (!b) return nullptr;
    const CPathPointArray& r = b->PlacedSideShapingXYZPath[static_cast<size_t>(side)];
    return r.GetSize() == kSideRectanglePoints ? &r : nullptr;
  };
  WalkShapingPath(
      pair, length, n,
      [&](int i) {
        const CPathPointArray* r = rectangle(i, 0);
        if (!r) return false;
        for (int k = 0; k < 4; ++k) AddCopiedPair(pair, (*r)[k], (*r)[k + 4], kSpeed1);
        // NormalizeShapingSpeeds is not run on this path, so the classes given here are final:
        // slow out of the foam to the home end, then fast.
        if (i == 0) {
          AddRepeatedPair(pair, kHomeEnd, kSpeed1);
          AddRepeatedPair(pair, kUpperLine + kHomeEnd, kFast);
        }
        return true;
      },
      [&](int i) {
        const CPathPointArray* r = rectangle(i, 1);
        if (!r) return false;
        if (i == 0) AddRepeatedPair(pair, kUpperLine + kFarEnd, kFast);
        // The far side runs its rectangle backwards, from 3 to 0, the reverse of the home side.
        for (int k = 3; k >= 0; --k) AddCopiedPair(pair, (*r)[k], (*r)[k + 4], kSpeed1);
        if (i == n - 1) AddRepeatedPair(pair, kLowerLine + kFarEnd, kSpeed1);
        return true;
      });
  if (project.FoamValues.FORCE_TO_HOME_SIDE) {
    AddSyntheticPair(pair, length, kSafeHeight + kFarEnd, kFast);
    AddSyntheticPair(pair, length, kSafeHeight + kHomeEnd, kFast);
  }
  // The synthetic pairs put zero inside the bounds, so the shift is nothing unless a point is
  // negative; a lowest y of -12 moves the whole path by 12. It must come before SetAnchors, or the
  // anchors would be moved too.
  CBox3D box;
  box.SetUnion(pair[0].GetBounds(), pair[1].GetBounds());
  ShiftPair(pair, -box.xmin, -box.ymin, -box.zmin);
  SetAnchors(pair, project.FoamValues.FoamSizeXMM, project.FoamValues.FoamSizeZMM + project.FoamValues.SafeZMM);
  ProjectWithPreview(pair, 0.0, length, 0.0, 0.0, sp.preview, sp.previewCurve);
}

namespace {

// Filled by position in the two callers, so the order of the fields matters. length runs along the
// wire and width across it; the side shaping job passes the foam's two sizes the other way round
// from the main job.
struct JobMachine {
  double ox, oy, dLeft, dRight, length, width;
};

void PlaceShapingPath(CShapingPath& sp, const JobMachine& m) {
  // Works on a copy so that placing again after an offset change starts from the unplaced path and
  // does not add the offsets twice.
  PathPair copy = sp.path;
  ShiftPair(copy, 0.0, m.ox, m.oy);
  for (auto& list : copy) {
    // The shift also moved the home points, which belong at y 0 whatever the foam's offset is, so
    // they are put back.
    list.SetYMasked(0.0, kHomeEnd, false);
    list.SetYMasked(CurrentWingSettings().LenTrattoUscitaFrontMM + m.width + m.ox, kFarEnd, false);
  }
  ProjectWithPreview(copy, 0.0, m.length, 0.0, 0.0, sp.face, sp.faceCurve);
  ProjectWithPreview(copy, 0.0, m.length, m.dLeft, m.dRight, sp.carriage, sp.carriageCurve);
}

}  // namespace

void PlaceLeTeShapingPaths(CProgetto& project) {
  const CProjectFoamValues& f = project.FoamValues;
  PlaceShapingPath(project.FoamJob.LeTeShaping, {f.OXMM, f.OYMM, f.DLeftMM, f.DRightMM, f.FoamSizeXMM, f.FoamSizeYMM});
}

void PlaceSideShapingPaths(CProgetto& project) {
  const CProjectFoamValues& f = project.FoamValues;
  PlaceShapingPath(project.FoamJob.SideShaping, {f.SideShaping_OXMM, f.SideShaping_OYMM, f.SideShaping_DLeftMM,
                                         f.SideShaping_DRightMM, f.FoamSizeYMM, f.FoamSizeXMM});
}

bool PlaceMainJob(CProgetto& project) {
  platform::WaitCursor wait;
  auto& extent = project.FoamJob.MainJobExtent;
  for (auto& r : extent) r.SetNull();
  RectAccumulator sides[2];
  bool all = true;
  for (const auto& b : project.BlocchiToCut.items) {
    const bool placed = b->PlaceOnMachine();
    all = all && placed;
    // A block that could not be placed adds nothing to the extents, so its earlier path cannot
    // affect the limit test.
    if (!placed) continue;
    for (int s = 0; s < 2; ++s) {
      const CPointArray& path = b->MachinePath[static_cast<size_t>(s)];
      bool any = false;
      // Bounds are taken without the home points, so a path made only of those is skipped instead
      // of contributing a rectangle built from no points.
      for (int i = 0; i < path.GetSize() && !any; ++i) any = (path[i].classWord & kHomeEnd) == 0;
      if (any) sides[s].Add(path.GetBoundsUnmasked(kHomeEnd));
    }
  }
  PlaceLeTeShapingPaths(project);
  extent[0] = sides[0].rect;
  extent[1] = sides[1].rect;
  extent[2].SetUnion(extent[0].left, extent[0].top, extent[0].right, extent[0].bottom, extent[1].left,
                     extent[1].top, extent[1].right, extent[1].bottom);
  return all;
}

bool PlaceSidesJob(CProgetto& project) {
  platform::WaitCursor wait;
  PlaceSideShapingPaths(project);
  auto& extent = project.FoamJob.SidesJobExtent;
  for (int s = 0; s < 2; ++s) extent[static_cast<size_t>(s)] = project.FoamJob.SideShaping.carriage[static_cast<size_t>(s)].GetBounds();
  extent[2].SetUnion(extent[0].left, extent[0].top, extent[0].right, extent[0].bottom, extent[1].left,
                     extent[1].top, extent[1].right, extent[1].bottom);
  return true;
}

bool TestMainJobLimits(const FoamJobRef& job, std::vector<std::string>& problems) {
  problems.clear();
  // Reads the extents stored by PlaceMainJob, which must have run with the present offsets. Each
  // carriage is tested alone; their union in e[2] is not used.
  const auto& e = job.job.MainJobExtent;
  CheckCarriageLimits(e[0], job.values.MaxXCarrelloMM, job.values.MaxYCarrelloMM, tid::kLeftCarriage, problems);
  CheckCarriageLimits(e[1], job.values.MaxXCarrelloMM, job.values.MaxYCarrelloMM, tid::kRightCarriage, problems);
  return problems.empty();
}

bool TestSidesJobLimits(const FoamJobRef& job, std::vector<std::string>& problems) {
  problems.clear();
  const auto& e = job.job.SidesJobExtent;
  const double mx = job.values.SideShaping_MaxXCarrelloMM, my = job.values.SideShaping_MaxYCarrelloMM;
  CheckCarriageLimits(e[0], mx, my, tid::kLeftCarriage, problems);
  CheckCarriageLimits(e[1], mx, my, tid::kRightCarriage, problems);
  return problems.empty();
}

bool TestMainJobLimits(CProgetto& project, std::vector<std::string>& problems) {
  return TestMainJobLimits(FoamJobOf(project), problems);
}

bool TestSidesJobLimits(CProgetto& project, std::vector<std::string>& problems) {
  return TestSidesJobLimits(FoamJobOf(project), problems);
}
