#pragma once
// What the preview options dialog does with its record: which boxes it
// offers and checks, what OK reads back, and whether OK may close.

#include <array>
#include <cstddef>

#include "wing/preview_options.h"

namespace wing_editors {

inline constexpr int kPreviewOptionCount = 11;

struct PreviewOptionBox {
  int id;
  int text;  // text id
  int32_t PreviewOptionFlags::*flag;
  // Counts for "at least one element shown".
  bool counts;
};
// Top to bottom as the dialog lists them.
const std::array<PreviewOptionBox, kPreviewOptionCount>& PreviewOptionBoxes();

// OK: every box whose flag is not -1 is read back into the flags (they stay
// read even when OK is refused); true when the dialog may close.
bool ReadPreviewOptions(PreviewOptionFlags& flags, const std::array<bool, kPreviewOptionCount>& checked);

}  // namespace wing_editors
