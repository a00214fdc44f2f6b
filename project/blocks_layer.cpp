/*
 * Redraws one foam block of the wing on its own layer of the main drawing, going from the project
 * to the drawing, its entities and their layer table, and giving up when one of these is absent.
 */
#include "project/blocks_layer.h"

#include <string_view>

#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "drawing/qvx_curves.h"
#include "foam_blocks/foam_block.h"
#include "project/progetto.h"

namespace {

constexpr std::string_view kBlocksLayer = "BLOCKS";

}  // namespace

bool DrawBlocksLayer(CProgetto& project, int blockIndex, int selectedHole, bool withHoles) {
  CCadDrawing* drawing = project.GetMainDrawing();
  CQvxCurves* entities = drawing ? drawing->GetCollection() : nullptr;
  if (!entities) return false;
  // Emptied before the index is tested, so an index such as -1 clears the old mark and still
  // returns true.
  drawing::DeleteLayerEntities(*entities, kBlocksLayer);
  const LayerTable* layers = entities->GetLayers();
  const int layer = layers ? layers->FindByName(kBlocksLayer) : -1;
  if (layer < 0) return false;
  if (blockIndex >= 0 && blockIndex < project.Blocchi.GetSize()) {
    project.Blocchi.GetAt(blockIndex)->DrawInPlanform(*entities, layer, true, selectedHole, withHoles);
    // Drawn where the other wing layers stand over the plan picture.
    drawing::MoveLayerEntities(*entities, layer, project.Punto1ImmagineMM.x, project.Punto1ImmagineMM.y);
  }
  // Also needed when nothing was drawn, since the deletion may have shrunk the extents.
  entities->RecomputeExtents(false);
  return true;
}
