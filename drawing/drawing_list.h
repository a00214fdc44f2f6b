#pragma once
// Several CAD drawings shown together (a document's drawings side by side,
// the drawings of the export wizards). The list owns them. Drawing them all
// is the display layer's: it gives drawing i the colour DrawingColourIndex(i)
// when colourByDrawing is set.

#include <memory>
#include <vector>

#include "drawing/cad_drawing.h"
#include "geometry/rect_d.h"

class CDrawingList {
 public:
  CDrawingList() = default;
  CDrawingList(const CDrawingList&) = delete;
  CDrawingList& operator=(const CDrawingList&) = delete;

  int GetCount() const { return static_cast<int>(drawings_.size()); }
  CCadDrawing* GetAt(int index) const;
  CCadDrawing* AddNewCadDrawing();
  void RemoveAt(int index);
  // Removes every drawing whose extents cannot be known (no collection and
  // a file that is gone and not located); false when any was removed.
  bool Validate();
  // The union of the drawings' extents after Validate; zero when empty.
  CRectD GetExtents();
  void RebuildLayerSnapshots();

  // Palette index of the colour drawing i is shown in: 1 to 7, then again.
  static int DrawingColourIndex(int i) { return 1 + i % 7; }

  int32_t colourByDrawing = 0;

 private:
  std::vector<std::unique_ptr<CCadDrawing>> drawings_;
};
