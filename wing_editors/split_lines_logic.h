#pragma once
// What the part splitting dialog decides: the caller's split lines over the
// parts' outlines, the rows of their list, the canvas content with the
// selected line's grips, adding, applying, removing, a dragged line taken
// back, and Cancel's backup. Plain C++: ui/split_lines_dialog shows it.

#include <memory>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "wing/vertices.h"

namespace wing_editors {

struct SplitFields {
  double x = 0.0, y = 0.0, angleDeg = 90.0;
  bool dovetail = true;
  int slotCount = 3;
  int slotHeight = 1, slotRounding = 1;
};

struct SplitRow {
  int index = -1;
  std::string number, angle, slotText, height, rounding;
};

class SplitLinesEditor {
 public:
  SplitLinesEditor(CVertices* splits, CQvxCurves* outlines);
  // False, nothing filled, without the split list or the outlines.
  bool Open();
  bool IsOpen() const { return open_; }

  SplitFields fields;
  bool showIndex = false;

  const std::vector<SplitRow>& Rows() const { return rows_; }
  int SelectedRow() const { return selected_; }
  bool Modified() const { return modified_; }
  CCadDrawing& CanvasDrawing() { return drawing_; }
  int32_t LineId() const { return lineId_; }

  void FillList(bool selectLast);
  void Select(int row);
  void RebuildCanvas();
  void Add();
  bool ApplyToSelected();
  void RemoveSelected();
  void RemoveAll();
  // The selected split's line was dragged on the canvas.
  bool TakeBackCanvasEdit();
  void Finish();
  void RestoreBackup();

 private:
  void ReadInto(CVertex& v) const;
  void UpdateAll();

  CVertices* splits_;
  CQvxCurves* outlines_;
  CVertices backup_;
  CCadDrawing drawing_;
  std::vector<SplitRow> rows_;
  int selected_ = -1;
  int32_t lineId_ = -1;
  bool modified_ = false, open_ = false;
};

}  // namespace wing_editors
