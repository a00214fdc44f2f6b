#pragma once
// The drawing's style tables as the collection section stores them. The
// linetype, hatch style and dimension style tables live in their own headers.

#include <string_view>

#include "drawing/dimension_style.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "platform/byte_stream.h"

class CQvxCurves;
class TextStyleTable;

namespace drawing {

// A new CAD drawing starts with copies of the first styles of the program's
// libraries.
inline constexpr int kNewDrawingLinetypes = 70;
inline constexpr int kNewDrawingHatchStyles = 11;
inline constexpr int kNewDrawingTextStyles = 2;
// Adds those copies to the tables of a top-level collection; names already
// present are left as they are.
void CopyLibraryStyles(CQvxCurves& drawing, const LinetypeTable& linetypes, const HatchStyleTable& hatchStyles,
                       const TextStyleTable& textStyles);
}  // namespace drawing
