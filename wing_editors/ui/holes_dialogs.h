#pragma once
// The lightening-hole dialogs: the holes of one flat part (CDialHoles) and
// of the two faces of a foam block (CDialBlockHoles), each a hole list with
// its settings beside a drawing canvas per face. What they decide is
// wing_editors::HolesEditor; the entries below are what the project pages
// call.

#include "wing_editors/ui/canvas_dialog.h"
#include <memory>
#include <vector>

#include "wing_editors/holes_logic.h"

class CBlocco;
class CCanvasWidget;
class CEditDouble;
class CEditDoubleUM;
class CHoverButton;
class CProgetto;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The common dialog of one or two faces.
class CHolesDialogBase : public CCanvasDialog {
  Q_OBJECT
 public:
  wing_editors::HolesEditor& Editor() { return editor_; }
  CCanvasWidget& CanvasWindow(int face) { return *canvases_[static_cast<size_t>(face)]; }
  // Cancel and the close box: asks first when something changed.
  void reject() override;
  void accept() override;

 protected:
  CHolesDialogBase(int dialogId, CProgetto* project, std::vector<wing_editors::HoleFace> faces, int ribModeDefault,
                   QWidget* parent);
  void CancelCanvasOperation() override;
  void wheelEvent(QWheelEvent* event) override;
  // Lays out the controls, one field set per face, and opens the editor.
  void Build(const std::vector<std::vector<int>>& faceIds);

 private:
  // The settings fields of a face.
  struct FaceFields {
    CEditDoubleUM *x = nullptr, *y = nullptr, *size1 = nullptr, *size2 = nullptr, *thickness = nullptr;
    CEditDouble* angle = nullptr;
    QLabel *first = nullptr, *second = nullptr, *third = nullptr;
  };
  void ReadFields();
  void WriteFields();
  void ShowFieldsByKind();
  void Refresh();
  void OnRowChanged();
  void OnCanvasMessage(int face, int message);
  void Run(const std::function<void()>& operation);

  wing_editors::HolesEditor editor_;
  std::vector<CCanvasWidget*> canvases_;
  std::vector<FaceFields> fields_;
  QTreeWidget* list_ = nullptr;
  QLabel *total_ = nullptr, *status_ = nullptr;
  QGroupBox* group_ = nullptr;
  QComboBox *webType_ = nullptr, *symmetry_ = nullptr;
  QCheckBox *showIndex_ = nullptr, *ribMode_ = nullptr;
  QPushButton *removeSelected_ = nullptr, *removeAll_ = nullptr, *apply_ = nullptr;
  bool filling_ = false;
};

class CDialHoles : public CHolesDialogBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 590;
  // Its numeric fields and what they may be typed as.
  static std::vector<platform::FieldRange> FieldRanges();
  CDialHoles(CProgetto* project, CShapes* holes, const CQvxCurves* outlineList, const CQvxCurve* outlineEntity,
             int ribModeDefault, QWidget* parent = nullptr);
};

class CDialBlockHoles : public CHolesDialogBase {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 559;
  // Its numeric fields and what they may be typed as.
  static std::vector<platform::FieldRange> FieldRanges();
  CDialBlockHoles(CProgetto* project, CShapes* rootHoles, CShapes* tipHoles, const CQvxCurves* rootOutline,
                  const CQvxCurves* tipOutline, int ribModeDefault, QWidget* parent = nullptr);
};

namespace wing_editors {

// The holes of a flat part, edited in place; true on OK.
bool EditHoles(CProgetto& project, CShapes& holes, const CQvxCurves* outlineList, const CQvxCurve* outlineEntity,
               int ribModeDefault, QWidget* parent);
// The wing tip panel's own holes in its flat part; false without a wing tip
// or on Cancel. The caller rebuilds the wing tip on true.
bool EditWingTipHoles(CProgetto& project, QWidget* parent);
// The holes of both faces of a block; on OK the block's hole cuts are built
// from the pairs valid on both faces.
bool EditBlockHoles(CProgetto& project, CBlocco& block, QWidget* parent);

}  // namespace wing_editors
