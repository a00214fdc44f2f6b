/*
 * Makes the solid and the cutter of one leading edge, trailing edge or spar for the exchange. The
 * element draws itself into two temporary parts, whose meshes and objects are then flattened into
 * the caller's triangle meshes. CProgetto reaches this through the builder installed at the end,
 * which must happen before an export if elements are to be included.
 */
#include "project/exchange_pieces.h"

#include "preview3d/preview_model.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/trailing_edge.h"

namespace {

void AppendPart(const Part3D& part, CExchangeMesh& mesh) {
  for (const auto& m : part.meshes.items) mesh.triangles.Append(m->triangles);
  // Objects carry no triangle list of their own here, so each is asked for its triangles.
  for (const auto& o : part.objects.items) {
    TriangleList triangles;
    o->GetTriangles(triangles);
    mesh.triangles.Append(triangles);
  }
  mesh.UpdateExtents();
}

}  // namespace

bool BuildExchangePieces(CProgetto& project, BrundelElement type, int index, CExchangeMesh& solid,
                         CExchangeMesh& clip, int& extended) {
  // The pieces are made as the project's scene makes them, in parts of their own.
  CDati3DView& model = project.Get3DScene();
  // Tied to the scene's model but local to this call, so the pieces go when it returns.
  Part3D solidPart(&model), clipPart(&model);
  // Shared by both edge kinds. The extended flag is set only once the solid and the cutters are
  // both made.
  const auto edge = [&](const CEdgeElement& e) {
    if (!e.Add3DPieces(solidPart, project) || !e.Add3DCutters(clipPart, project)) return false;
    extended = e.IsExtendedToCentre(project);
    return true;
  };
  bool built = false;
  switch (type) {
    // The index is tested before the list is read; one out of range leaves built false.
    case BrundelElement::LeadingEdge:
      built = index >= 0 && index < project.LeadingEdges.GetSize() &&
              edge(*project.LeadingEdges.items[static_cast<size_t>(index)]);
      break;
    case BrundelElement::TrailingEdge:
      built = index >= 0 && index < project.TrailingEdges.GetSize() &&
              edge(*project.TrailingEdges.items[static_cast<size_t>(index)]);
      break;
    case BrundelElement::Spar:
      if (index >= 0 && index < project.Spars.GetSize()) {
        const CSpar& spar = *project.Spars.items[static_cast<size_t>(index)];
        built = spar.Add3DSections(model, solidPart, project) && spar.Add3DClips(model, clipPart, project);
        extended = spar.IsCentreJoiner(project) ? 1 : 0;
      }
      break;
    default: break;
  }
  // Nothing has been added to the caller's meshes yet, so a failure leaves them as they were.
  if (!built) return false;
  AppendPart(solidPart, solid);
  AppendPart(clipPart, clip);
  return true;
}

void InstallExchangePiecesBuilder() { CProgetto::SetExchangePiecesBuilder(BuildExchangePieces); }
