#pragma once
// Dashed drawing of entities: their dashes and linetype symbols are built once
// into a display list cached in the entity and replayed at every paint; and
// copying curves and entities into display lists under a transform.

#include <cmath>
#include <cstdint>

class CQvxCurve;
struct GeoCurve;

namespace drawing {
class Linetype;
}

namespace display {

class CDisplayList;
class CDrawingContext;

// A continuous linetype without symbols: the entity is drawn from its curve.
bool LinetypeIsPlain(const drawing::Linetype& linetype);

// 1 when the entity was drawn from its cached list; 0 when the list could not
// be built (a linetype symbol without its figure): the caller draws plainly.
int DrawWithLinetype(CQvxCurve& entity, CDrawingContext& dc, const drawing::Linetype& linetype);
// Fills a list with the entity's dashes and symbols; false as above.
bool BuildLinetypeList(CQvxCurve& entity, CDrawingContext& dc, const drawing::Linetype& linetype,
                       CDisplayList& list);

// Rotation about a pivot, then scale about the origin, then a shift.
struct ListTransform {
  double dx = 0.0, dy = 0.0;
  double scale = 1.0;
  double cosine = 1.0, sine = 0.0;
  double pivotX = 0.0, pivotY = 0.0;
  void Apply(double& x, double& y) const;
  double Angle() const { return std::atan2(sine, cosine); }
};

// The curve as list primitives in the colour index: a circle, a line, or a
// line followed by continuations and arcs; fill-boundary primitives when asked.
void AddCurveToDisplayList(const GeoCurve* curve, CDisplayList& list, const ListTransform& transform,
                           int16_t colour, bool boundary);
// The entity's geometry under the transform (regions: boundary primitives
// and a fill seed).
void AddEntityToDisplayList(CQvxCurve& entity, CDisplayList& list, const ListTransform& transform);

}  // namespace display
