/*
 * Fills the 3D preview model with a foam block's surfaces, end faces and cuts, all placed in the
 * part found through the block's index. Surfaces and cuts are bands of triangles between two
 * matching point lists, while the end faces are extruded regions. Both routes end in the same
 * shown coordinates: bands convert their points as they are built, and extruded objects are
 * converted afterwards. The cut paths read here are those that CTaglio::ApplyKerf computes, so it
 * has to run before the compensated view can show them.
 */
#include "foam_blocks/block_preview_objects.h"

#include <cmath>
#include <cstdio>

#include "drawing/qvx_curve.h"
#include "foam_blocks/block_owner.h"
#include "foam_blocks/foam_block.h"
#include "platform/string_table.h"
#include "preview3d/entity_extrusion.h"

namespace {

using namespace block_preview;


CPoint3D Shown(const CPoint3D& p, double xShift) { return CPoint3D(p.x + xShift, -p.y, p.z); }

// The shown form of an extruded object: y negated and x shifted. The
// reflection would turn every face inwards, so each triangle is turned round;
// strips and fans become plain triangle lists for that.
void ShowObject(Object3D& o, double xShift) {
  // The triangles are taken out before the vertices are cleared, because they are derived from the
  // current vertices and primitive type. Afterwards the primitive must be set to a plain list, or
  // the new vertices would be read as a strip or fan.
  TriangleList triangles;
  o.GetTriangles(triangles);
  o.vertices.RemoveAll();
  for (int i = 0; i < triangles.GetSize(); ++i)
    for (int k : {0, 2, 1}) o.vertices.Add(triangles[i].Vertex(k));
  o.primitive = static_cast<int>(Primitive3D::TriangleList);
  for (CPoint3DArray* list : {&o.vertices, &o.segmentStarts, &o.segmentEnds})
    for (int i = 0; i < list->GetSize(); ++i) (*list)[i] = Shown((*list)[i], xShift);
  // The normal is a direction, so it takes the reflection but not the x shift.
  o.normal.y = -o.normal.y;
}

// Splits the quadrilateral a0, b0, b1, a1 along the diagonal from b0 to a1. The reversed case uses
// the same two triangles with their last two corners swapped, which turns the facing without
// moving the surface.
void AddBandStep(Mesh3D& mesh, const CPoint3D& a0, const CPoint3D& b0, const CPoint3D& a1, const CPoint3D& b1,
                 bool reversed) {
  if (reversed) {
    mesh.triangles.Add(a0, a1, b0);
    mesh.triangles.Add(b0, a1, b1);
  } else {
    mesh.triangles.Add(a0, b0, a1);
    mesh.triangles.Add(b0, b1, a1);
  }
  mesh.segmentStarts.Add(a0);
  mesh.segmentEnds.Add(b0);
  mesh.segmentStarts.Add(a1);
  mesh.segmentEnds.Add(b1);
}

// Compares the sum of the coordinate differences with the tolerance, which needs no square root. A
// coordinate that is not a number makes the points differ.
bool SamePoint(const CPoint3D& a, const CPoint3D& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) < preview3d::kSamePoint;
}

bool AddBand(Mesh3D& mesh, const CPathPointArray& side0, const CPathPointArray& side1, bool reversed, bool closed,
             const std::string& name, double xShift) {
  const int n = side0.GetSize();
  // Checked before anything is added, so a false return leaves the mesh as it was.
  if (n != side1.GetSize() || n < 2) return false;
  for (int i = 0; i + 1 < n; ++i)
    AddBandStep(mesh, Shown(side0[i], xShift), Shown(side0[i + 1], xShift), Shown(side1[i], xShift),
                Shown(side1[i + 1], xShift), reversed);
  // The closing step is left out only when both sides already end where they start; one open side
  // is enough to need it. Four open points per side give three steps plus the closing one, so
  // eight triangles.
  if (closed && !(SamePoint(side0[n - 1], side0[0]) && SamePoint(side1[n - 1], side1[0])))
    AddBandStep(mesh, Shown(side0[n - 1], xShift), Shown(side0[0], xShift), Shown(side1[n - 1], xShift),
                Shown(side1[0], xShift), reversed);
  if (!name.empty()) mesh.name = name;
  return true;
}

}  // namespace

Part3D* GetPreviewPart(CDati3DView& model, int blockIndex) {
  char name[64];
  std::snprintf(name, sizeof name, "Block N.%i", blockIndex + 1);
  return model.parts.FindOrAdd(name, true);
}

bool AddStripMesh(Mesh3D& mesh, const CPathPointArray& side0, const CPathPointArray& side1, StripFacing facing,
                  const std::string& name, double xShift) {
  return AddBand(mesh, side0, side1, facing == StripFacing::Lower, false, name, xShift);
}

bool AddCutMesh(Mesh3D& mesh, const CPathPointArray& side0, const CPathPointArray& side1, const std::string& name,
                double xShift) {
  return AddBand(mesh, side0, side1, false, true, name, xShift);
}

double PreviewShiftX(const CBlocco& block) { return block.project ? block.project->DistanzaFraSemialiMM / 2.0 : 0.0; }

void AddPreviewSurfaces(const CBlocco& block, CDati3DView& model, bool useSheeting, int blockIndex) {
  Part3D* part = GetPreviewPart(model, blockIndex);
  if (!part) return;
  const Colorref colour = blockIndex % 2 ? kOddBlock : kEvenBlock;
  const double shift = PreviewShiftX(block);
  const auto& upper = useSheeting ? block.UpperSheetedPath : block.UpperWingPath;
  const auto& lower = useSheeting ? block.LowerSheetedPath : block.LowerWingPath;
  const struct {
    const std::array<CPathPointArray, 2>& pair;
    StripFacing facing;
    int name;
  } surfaces[] = {{upper, StripFacing::Upper, platform::text_id::kUpperSurfacePart},
                  {lower, StripFacing::Lower, platform::text_id::kLowerSurfacePart}};
  for (const auto& s : surfaces) {
    // The mesh is built apart from the part and copied in only on success, so a surface with
    // unusable paths leaves no empty mesh behind.
    Mesh3D mesh(&model);
    mesh.colour = colour;
    if (!AddStripMesh(mesh, s.pair[0], s.pair[1], s.facing, platform::LoadText(s.name), shift)) continue;
    *part->meshes.AddMesh() = mesh;
  }
}

void AddPreviewSides(const CBlocco& block, CDati3DView& model, int elementKind, int blockIndex,
                     const PreviewSideSource& source, const PreviewSideHook& hook) {
  if (!source) return;
  Part3D* part = GetPreviewPart(model, blockIndex);
  if (!part) return;
  const double shift = PreviewShiftX(block);
  for (int side = 0; side < 2; ++side) {
    const PreviewSideEntities found = source(block, side, elementKind);
    ExtrusionStyle style;
    style.capColour = kSideFill;
    style.wallColour = kSideLine;
    style.name = platform::LoadText(side == 0 ? platform::text_id::kLeftSidePart : platform::text_id::kRightSidePart);
    for (const CQvxCurve* entity : found.entities) {
      if (!entity || entity->GetKind() != drawing::kKindRegion) continue;
      // Marks where this entity's objects begin. Only the new ones are converted below, since
      // converting an object twice would undo its reflection and shift it again.
      const int first = part->objects.GetSize();
      if (!Extrude3D(*entity, part->objects, found.spanX, kSideThicknessMM, ExtrusionPlane::YZ, style)) continue;
      for (int i = first; i < part->objects.GetSize(); ++i) ShowObject(part->objects[i], shift);
    }
    // The hook runs for both sides, even when a side produced no objects.
    if (hook) hook(side, *part);
  }
}

void AddPreviewCuts(const CBlocco& block, CDati3DView& model, int mode, int blockIndex, int32_t kindMask,
                    int32_t highlightedKind, int highlightedIndex, const std::set<int32_t>& highlightedIds) {
  Part3D* part = GetPreviewPart(model, blockIndex);
  if (!part) return;
  const double shift = PreviewShiftX(block);
  for (const auto& cutPtr : block.Tagli.items) {
    const CTaglio& cut = *cutPtr;
    const int32_t kind = KindBit(cut.Kind);
    if (!(kind & kindMask)) continue;
    // A cut is highlighted by its kind and index together, or, for spars alone, by an element id
    // in the given set. The second way lets several spars be highlighted at once.
    const bool highlighted = (kind == highlightedKind && cut.ElementIndex == highlightedIndex) ||
                             (cut.Kind == CutKind::Spar && highlightedIds.count(cut.ElementId));
    const std::string name = cut.GetLabel();
    const auto add = [&](const CPathPointArray& s0, const CPathPointArray& s1, bool band) {
      Mesh3D mesh(&model);
      mesh.colour = highlighted ? kHighlightedCut : kCut;
      const bool made = band ? AddCutMesh(mesh, s0, s1, name, shift)
                             : AddStripMesh(mesh, s0, s1, StripFacing::Upper, name, shift);
      if (made) *part->meshes.AddMesh() = mesh;
    };
    if (mode == static_cast<int>(CutPreviewMode::Designed)) {
      // The designed view places the source points directly and needs no kerf results. A cut whose
      // points cannot be placed is skipped.
      std::array<CPathPointArray, 2> placed;
      if (block.SectionToXYZ(cut.SourcePoints[0], cut.SourcePoints[1], placed, 0.0, 0.0, false))
        add(placed[0], placed[1], true);
      continue;
    }
    add(cut.Path[0], cut.Path[1], true);
    // The kerf outline is drawn as an open strip, so no closing step is added to it. After a
    // failed ApplyKerf its path is empty, and the strip builder then adds no mesh.
    add(cut.KerfPath[0], cut.KerfPath[1], false);
  }
}
