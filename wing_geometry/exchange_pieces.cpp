/*
 * Builds a spar's solid and clip geometry as preview parts, then flattens their meshes and objects
 * into the caller's exchange meshes as plain triangles. The builder reaches CProgetto through a
 * registered function, so InstallExchangePiecesBuilder has to run before CProgetto can call it.
 */
#include "wing_geometry/exchange_pieces.h"

#include "preview3d/preview_model.h"
#include "wing_geometry/spar.h"

namespace {

void AppendPart(const Part3D& part, CExchangeMesh& mesh) {
  for (const auto& m : part.meshes.items) mesh.triangles.Append(m->triangles);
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
  // Only spars build their centre pieces so far; edges are skipped.
  if (type != BrundelElement::Spar || index < 0 || index >= project.Spars.GetSize()) return false;
  const CSpar& spar = *project.Spars.items[static_cast<size_t>(index)];
  CDati3DView model(nullptr);
  Part3D solidPart(&model), clipPart(&model);
  // Both parts must succeed before anything is appended, so a false return leaves the two meshes
  // and the extended flag as they were.
  if (!spar.Add3DSections(model, solidPart, project) || !spar.Add3DClips(model, clipPart, project)) return false;
  AppendPart(solidPart, solid);
  AppendPart(clipPart, clip);
  extended = spar.IsCentreJoiner(project) ? 1 : 0;
  return true;
}

void InstallExchangePiecesBuilder() { CProgetto::SetExchangePiecesBuilder(BuildExchangePieces); }
