/*
 * Steps from the drawing through its collection to the layer table, stopping at the first null;
 * the name test keeps repeated calls from duplicating layers.
 */
#include "wing/main_drawing.h"

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "styles/layer_table.h"

void EnsureWingLayers(CCadDrawing* drawing) {
  CQvxCurves* collection = drawing ? drawing->GetCollection() : nullptr;
  LayerTable* layers = collection ? collection->GetLayers() : nullptr;
  if (!layers) return;
  for (const WingLayer& w : kWingLayers) {
    if (layers->FindByName(w.name) >= 0) continue;
    Layer layer(w.name);
    layer.color = w.colour;
    layers->Add(layer);
  }
}
