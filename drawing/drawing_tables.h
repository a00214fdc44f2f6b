#pragma once
// The drawing's style tables as the collection section stores them. The
// linetype and hatch style tables live in their own headers; dimension
// style entries are not known yet: a stored table that holds any of them is
// refused rather than misread.

#include <string_view>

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

// Holds no styles yet: it writes an empty table and refuses a stored one
// with entries.
class CDimensionStyleTable {
 public:
  int GetCount() const { return 0; }
  void DeleteAll() {}
  void Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
};

}  // namespace drawing
