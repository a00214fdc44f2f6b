#pragma once
// Outlines for the hole editor tests.

#include <memory>

#include "drawing/qvx_curve.h"

namespace wing_editors::testing {

// A closed rectangular polyline.
inline std::unique_ptr<CQvxCurve> Box(double left, double bottom, double width, double height) {
  auto e = std::make_unique<CQvxCurve>(-1);
  e->StartPolyline({left, bottom});
  e->AddVertex({left + width, bottom});
  e->AddVertex({left + width, bottom + height});
  e->AddVertex({left, bottom + height});
  e->ClosePolyline();
  return e;
}

}  // namespace wing_editors::testing
