#pragma once
// Which wing elements a preview shows: eleven flags, 1 shown, 0 hidden, -1
// not available in the holder's preview (never changed then). The preview
// options dialog edits this record; the pages, the element editors and the
// project's 3D builders read it. A flag counts as on only when it is 1.

#include <array>
#include <cstdint>

struct PreviewOptionFlags {
  int32_t ShowReferenceLines = 1;
  int32_t ShowAirfoilShape = 1;
  int32_t ShowCurrentRib = 1;
  int32_t ShowSheetings = 0;
  int32_t ShowLeadingEdges = -1;
  int32_t ShowTrailingEdges = -1;
  int32_t ShowSpars = -1;
  int32_t ShowPhantomSpars = -1;
  int32_t ShowSlots = -1;
  int32_t ShowLighteningHoles = -1;
  int32_t ShowRealCutsIn3D = -1;

  // All eleven, nothing else.
  void CopyFlags(const PreviewOptionFlags& other) { *this = other; }
  static bool On(int32_t flag) { return flag == 1; }
};
