#pragma once
// The dimension kinds give the display layer their handles and take its
// grip drags through these two interfaces; each kind's payload implements
// them in dimension_handles.cpp.

#include "display/entity_grips.h"
#include "display/grip_dragging.h"
#include "geometry/kernel/geo_curve.h"

namespace dimensions {

class DimensionHandles : public display::DimensionHandleSource, public display::DimensionGripEditor {};

// A text box built while drawing, for the hit test. A copy starts empty, like
// the built parts of the measured kinds.
struct BuiltTextBox {
  GeoCurvePtr curve;
  BuiltTextBox() = default;
  BuiltTextBox(const BuiltTextBox&) {}
  BuiltTextBox& operator=(const BuiltTextBox&) {
    curve.reset();
    return *this;
  }
};

}  // namespace dimensions

// The four handle methods every kind declares.
#define VELKOR_DIMENSION_HANDLES                                                                                 \
  void AppendCharacteristicPoints(const CQvxCurve& entity, CPointArray& points) const override;              \
  void AppendGripPoints(const CQvxCurve& entity, CPointArray& points, const display::CDrawingContext* dc)     \
      const override;                                                                                           \
  void MoveCharacteristicPoint(CQvxCurve& entity, int index, const CPoint2D& p) override;                      \
  void MoveGripPoint(CQvxCurve& entity, int index, const CPoint2D& p, double dx, double dy) override
