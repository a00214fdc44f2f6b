#include "drawing/drawing_tables.h"

#include <algorithm>

#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"
#include "styles/text_style.h"

namespace drawing {

void CopyLibraryStyles(CQvxCurves& drawing, const LinetypeTable& linetypes, const HatchStyleTable& hatchStyles,
                       const TextStyleTable& textStyles) {
  if (LinetypeTable* to = drawing.GetLinetypes())
    for (int i = 0; i < std::min(linetypes.GetCount(), kNewDrawingLinetypes); ++i)
      if (linetypes.IsValid(i)) to->Add(*linetypes.GetAt(i));
  if (HatchStyleTable* to = drawing.GetHatchStyles())
    for (int i = 0; i < std::min(hatchStyles.GetCount(), kNewDrawingHatchStyles); ++i)
      if (hatchStyles.IsValid(i)) to->Add(*hatchStyles.GetAt(i));
  if (TextStyleTable* to = drawing.GetTextStyles())
    for (int i = 0; i < std::min(textStyles.GetCount(), kNewDrawingTextStyles); ++i)
      if (textStyles.IsValid(i)) to->Add(*textStyles.GetAt(i));
}

}  // namespace drawing
