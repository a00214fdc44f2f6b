#pragma once
// The part splitting dialog: the split lines of the selected parts, each a
// point with an angle and an optional dovetail cut, over the parts'
// outlines on a canvas where the selected line is dragged.

#include "wing_editors/ui/canvas_dialog.h"

#include "wing_editors/split_lines_logic.h"

class CCanvasWidget;
class CEditDouble;
class CEditDoubleUM;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class CDialSplitLines : public CCanvasDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 561;
  CDialSplitLines(CVertices* splits, CQvxCurves* outlines, QWidget* parent = nullptr);
  wing_editors::SplitLinesEditor& Editor() { return editor_; }
  CCanvasWidget& CanvasWindow() { return *canvas_; }
  void reject() override;
  void accept() override;

 protected:
  void CancelCanvasOperation() override;

 private:
  void ReadFields();
  void WriteFields();
  void Refresh();
  void UpdateButtons();
  void Run(const std::function<void()>& operation);

  wing_editors::SplitLinesEditor editor_;
  CCanvasWidget* canvas_ = nullptr;
  QTreeWidget* list_ = nullptr;
  CEditDoubleUM *x_ = nullptr, *y_ = nullptr;
  CEditDouble* angle_ = nullptr;
  QCheckBox *dovetail_ = nullptr, *showIndex_ = nullptr;
  QSpinBox* slots_ = nullptr;
  QComboBox *height_ = nullptr, *rounding_ = nullptr;
  QPushButton *removeSelected_ = nullptr, *removeAll_ = nullptr, *apply_ = nullptr;
  QLabel* status_ = nullptr;
  bool filling_ = false;
};

namespace wing_editors {
// The split lines of the parts whose outlines are given, edited in place;
// true on OK (the caller then splits its parts).
bool EditSplitLines(CVertices& splits, CQvxCurves& outlines, QWidget* parent);
}  // namespace wing_editors
