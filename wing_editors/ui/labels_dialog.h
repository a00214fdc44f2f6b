#pragma once
// The labels dialog: the part labels of a nested sheet (texts on the layer
// "Labels") moved, turned or deleted on a canvas, with undo; Cancel puts the
// drawing back as it was.

#include "wing_editors/ui/canvas_dialog.h"
#include <cstdint>
#include <vector>

class CCadDrawing;
class CCanvasWidget;
class CChildViewLabels;
class QLabel;
class QPushButton;

class CDialLabels : public CCanvasDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 546;
  CDialLabels(CCadDrawing& drawing, QWidget* parent = nullptr);
  CChildViewLabels& Canvas();
  void reject() override;
  void accept() override;

 protected:
  void CancelCanvasOperation() override;

 private:
  void UpdateUndoState();

  CCadDrawing& drawing_;
  std::vector<uint8_t> opening_;
  CCanvasWidget* canvas_ = nullptr;
  QPushButton *undo_ = nullptr, *redo_ = nullptr;
  QLabel* status_ = nullptr;
};

namespace wing_editors {
// The labels of a sheet drawing; true on OK (deleted labels are gone).
bool EditLabels(CCadDrawing& drawing, QWidget* parent);
}  // namespace wing_editors
