#pragma once
// The general affine map of one entity, in place. Shapes a map does not
// keep change kind: circles and arcs become ellipses and elliptical arcs,
// polylines holding arcs split into pieces, smart shapes become polylines,
// region outlines are flattened, texts get the angle, height, width factor
// and oblique angle that cover the image of the old text.

#include <cstdint>
#include <limits>

#include "drawing/qvx_curve.h"
#include "drawing/text_fields.h"
#include "geometry/matrix2d.h"

class CQvxCurves;
class CUndoStep;

namespace drawing {

// pieces receives what a split makes (pass the collection that holds the
// entity); the source is then erased, through undo when given. Without
// pieces a polyline's arcs are flattened and the whole entity mapped, so
// nothing is split off. The entity is saved into undo (with count) before
// its geometry changes. Always ends by dropping the caches and marking it
// changed.
void TransformEntity(CQvxCurve& entity, const CMatrix2D& map, CQvxCurves* pieces = nullptr,
                     CUndoStep* undo = nullptr, int count = 1);
// The polyline case on the given curve (the entity's own when null).
void TransformPolyline(CQvxCurve& entity, const CMatrix2D& map, CQvxCurves* pieces, CUndoStep* undo, int count,
                       GeoCurve* curve = nullptr);
// The text rule: insertion and alignment points mapped; baseline, height,
// oblique angle, mirror flags and width factor so that the text covers the
// image of the old one.
void MapTextFields(const CMatrix2D& map, const TextFields& text);
// Every entity that is not erased, once the map does more than translate.
void TransformAllEntities(CQvxCurves& collection, const CMatrix2D& map);

// The erased mark of a source retired without an undo step: erase marks
// are undo step numbers, and no step reaches this one to bring it back.
inline constexpr int16_t kErasedWithoutUndo = std::numeric_limits<int16_t>::max();
// A source replaced by its pieces: erased through the undo step when one is
// given and the collection holds it, else marked kErasedWithoutUndo.
void RetireSource(CQvxCurve& source, CQvxCurves* collection, CUndoStep* undo);

// The factor sizes without a direction take (a dimension's style scale):
// sqrt(|det|), exact for every similarity, rotations included.
double MapScaleFactor(const CMatrix2D& map);

}  // namespace drawing
