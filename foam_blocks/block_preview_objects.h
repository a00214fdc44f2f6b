#pragma once
// What a foam block shows in the wing's 3D preview: its two wing surfaces,
// its end faces and its internal cuts, in one named part per block. Every
// vertex is shown with y negated and shifted along x by half the distance
// between the half wings.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "geometry/path_point.h"
#include "preview3d/preview_model.h"

class CBlocco;
class CQvxCurve;

namespace block_preview {
constexpr Colorref Rgb(int r, int g, int b) {
  return static_cast<Colorref>(r) | (static_cast<Colorref>(g) << 8) | (static_cast<Colorref>(b) << 16);
}
inline constexpr Colorref kEvenBlock = Rgb(0, 255, 0);
inline constexpr Colorref kOddBlock = Rgb(0, 255, 255);
inline constexpr Colorref kSideFill = Rgb(255, 191, 0);
inline constexpr Colorref kSideLine = Rgb(128, 128, 0);
inline constexpr Colorref kHighlightedCut = Rgb(255, 0, 0);
inline constexpr Colorref kCut = Rgb(0, 0, 255);
// The end faces are thin slabs at the station planes.
inline constexpr double kSideThicknessMM = 0.1;
}  // namespace block_preview

enum class StripFacing { Upper, Lower };

// The part "Block N.i" (i the block index plus 1), found or added.
Part3D* GetPreviewPart(CDati3DView& model, int blockIndex);

// Two triangles between points i, i+1 of side 0 and i, i+1 of side 1 for
// every i, wound so that an upper (lower) surface faces up (down) when side
// 1 lies at the larger span x; each side's step also goes into the outline
// segments. Nothing when the counts differ or are below 2. A non-empty name
// replaces the mesh's.
bool AddStripMesh(Mesh3D& mesh, const CPathPointArray& side0, const CPathPointArray& side1, StripFacing facing,
                  const std::string& name, double xShift);
// The same band round a closed outline: an open list is closed from its
// last point back to its first.
bool AddCutMesh(Mesh3D& mesh, const CPathPointArray& side0, const CPathPointArray& side1, const std::string& name,
                double xShift);

// Half the project's distance between the half wings; 0 without a project.
double PreviewShiftX(const CBlocco& block);

// "Upper Surface" and "Lower Surface" from the surface paths, or with
// sheeting from the paths reduced by the skin.
void AddPreviewSurfaces(const CBlocco& block, CDati3DView& model, bool useSheeting, int blockIndex);

// The entities an end of the block shows for an element kind: from the
// station of that side, for the bay inside the block.
struct PreviewSideEntities {
  double spanX = 0.0;
  std::vector<const CQvxCurve*> entities;
};
using PreviewSideSource = std::function<PreviewSideEntities(const CBlocco& block, int side, int elementKind)>;
// Told about the part after each side is added.
using PreviewSideHook = std::function<void(int side, Part3D& part)>;

// "Left Side" (side 0) and "Right Side" (side 1): every region entity the
// source gives is extruded at its station; other entities are skipped.
// The single-region form of the end faces is the source handing one entity.
void AddPreviewSides(const CBlocco& block, CDati3DView& model, int elementKind, int blockIndex,
                     const PreviewSideSource& source, const PreviewSideHook& hook = {});

enum class CutPreviewMode : int { Designed = 1, Compensated = 0 };

// One band per cut whose kind is in kindMask, named by its label.
// Designed: the cut's source outline placed in 3D at the stations. Otherwise:
// the outline, and the kerf-compensated outline as a second mesh, each when
// its sides match in count.
void AddPreviewCuts(const CBlocco& block, CDati3DView& model, int mode, int blockIndex, int32_t kindMask,
                    int32_t highlightedKind, int highlightedIndex, const std::set<int32_t>& highlightedIds);
