#pragma once
// The wing plan outlines editor: the panels' leading- and trailing-edge
// curves shaped on a canvas over the wing plan, every change applied to the
// project's panel list at once, recorded in the dialog's undo history and
// taken back as a whole by Cancel.

#include "wing_editors/ui/canvas_dialog.h"
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "wing/wing_panel.h"
#include "wing_geometry/project_undo.h"

class CCanvasWidget;
class CChildViewWingplanOutlines;
class CProgetto;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTreeWidget;

class CDialWingplanOutlines : public CCanvasDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 551;
  // Draws the wing plan layer of the project's main drawing with the
  // selected panels filled; given by the page that opens the dialog.
  using PlanRedraw = std::function<void(CProgetto&, const std::set<int>& selected)>;
  CDialWingplanOutlines(CProgetto& project, PlanRedraw redrawPlan, QWidget* parent = nullptr);
  ~CDialWingplanOutlines() override;

  CChildViewWingplanOutlines& Canvas();
  std::vector<int> SelectedPanels() const;
  void SelectPanels(const std::vector<int>& rows);
  const std::string& InfoText() const { return info_; }
  // The after-change step: positions, ribs, the plan and an undo step.
  void AfterChange();
  void Undo();
  void Redo();
  void reject() override;
  void accept() override;

 protected:
  void CancelCanvasOperation() override;

 private:
  void FillPanelList();
  void OnSelectPanel();
  void UpdateControls();
  void ApplyType(bool leadingEdge);
  void Straighten(bool leadingEdge);
  // Runs the elliptic planform wizard from the selected panel on.
  void OnElliptic();
  void RedrawWingPlan();

  CProgetto& project_;
  PlanRedraw redrawPlan_;
  CPannelli backup_;
  CProgettoUndo undo_{50};
  CCanvasWidget* canvas_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QComboBox *leType_ = nullptr, *teType_ = nullptr;
  QSpinBox *leCount_ = nullptr, *teCount_ = nullptr;
  QPushButton *leApply_ = nullptr, *teApply_ = nullptr, *elliptic_ = nullptr, *undoButton_ = nullptr,
              *redoButton_ = nullptr;
  QLabel *infoLabel_ = nullptr, *status_ = nullptr;
  QSlider* slider_ = nullptr;
  std::string info_;
  bool refilling_ = false;
};

namespace wing_editors {
// The outlines editor over the project; true on OK. redrawPlan draws the
// wing plan layer (the wing planform page passes its own).
bool EditWingplanOutlines(CProgetto& project, QWidget* parent, const CDialWingplanOutlines::PlanRedraw& redrawPlan);
}  // namespace wing_editors
