#pragma once
// Operations on a whole CAM collection: entities pasted or imported into a
// CAM drawing made machinable, and the CAM data of every entity handled at
// once.

#include <cstdint>

class CQvxCurves;

namespace cam {

// The CAM import options ("Render contours of converted Regions using
// Arcs", "Render Polylines using Arcs") and the tolerance they fit at.
struct CamImportOptions {
  bool regionsWithArcs = false;
  bool polylinesWithArcs = false;
  double tolerance = 0.01;
};

// Curves become polylines, circles closed polylines of two arcs, regions
// run outline counter-clockwise and holes clockwise (smallest hole first),
// texts their outlines; whatever cannot be machined is removed and reported
// once. Every entity then takes the CAM style. Returns how many were removed.
int PrepareForCam(CQvxCurves& collection, const CamImportOptions& options);

// The generated geometry of toolpath id (every toolpath when id < 0) off
// every entity; returns the number of entities.
int RemoveToolpathPieces(CQvxCurves& collection, int32_t id);
// The CAM data off every entity, its saved style written back with restore.
void RemoveAllCamData(CQvxCurves& collection, bool restore);
// The collection's units into the CAM data of every entity that has it.
void SetCamUnits(CQvxCurves& collection);
void FitArcsAll(CQvxCurves& collection, double tolerance);
void SimplifyAll(CQvxCurves& collection, double tolerance);

}  // namespace cam
