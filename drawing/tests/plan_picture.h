#pragma once
// For tests: a small picture behind a drawing, as a project's traced plan,
// which brings the dialogs' transparency sliders.

#include <memory>

#include "drawing/cad_drawing.h"
#include "imaging/image.h"

namespace drawing::testing {

inline void PutAPictureBehind(CCadDrawing& drawing) {
  imaging::Image plan(40, 30, 8);
  plan.Palette() = {{10, 20, 30, 0}, {200, 200, 200, 0}};
  drawing.background.placement = CRectD{0, 30, 40, 0};
  drawing.background.SetPicture(std::make_shared<const imaging::Image>(std::move(plan)));
}

}  // namespace drawing::testing
