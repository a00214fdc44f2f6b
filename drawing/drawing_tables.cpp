/*
 * Seeds a drawing's linetype, hatch and text style tables from the libraries passed in, and stores
 * a dimension style table that is always empty.
 */
#include "drawing/drawing_tables.h"

#include <algorithm>

#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"
#include "styles/text_style.h"

namespace drawing {

void CopyLibraryStyles(CQvxCurves& drawing, const LinetypeTable& linetypes, const HatchStyleTable& hatchStyles,
                       const TextStyleTable& textStyles) {
  // A collection without the table skips that kind of style. The limit counts library positions,
  // not copies made: an invalid entry among the first 70 linetypes is passed over and no later one
  // takes its place.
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

void CDimensionStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  // The entry count, which Read accepts only as zero.
  out.WriteI32(0);
}

bool CDimensionStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  int32_t count = 0;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version) || !in.ReadI32(count)) return false;
  if (count != 0) {
    // The layout of entries is unknown, so they cannot be skipped; going on would take their bytes
    // for the next part of the stream. The reader is therefore failed as well as false returned.
    in.Fail();
    return false;
  }
  return true;
}

}  // namespace drawing
