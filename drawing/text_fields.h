#pragma once
// The fields texts (kinds 13 and 14) and attributes (kind 26) share, as
// pointers into the entity's payload, so that transforms and text drawing
// treat the three kinds alike.

#include <cstdint>
#include <string>

#include "geometry/point2d.h"
#include "styles/text_style.h"

class CQvxCurve;

namespace drawing {

// All null for other kinds.
struct TextFields {
  std::string* text = nullptr;
  CPoint2D* insertion = nullptr;
  CPoint2D* alignment = nullptr;
  double* angle = nullptr;
  double* width = nullptr;
  int32_t* alignCode = nullptr;
  TextStyle* format = nullptr;
  explicit operator bool() const { return text != nullptr; }
};
TextFields GetTextFields(const CQvxCurve& entity);

}  // namespace drawing
