#pragma once
// The element editors' dialog with a live preview and graphic input: the
// viewer (999) over its placeholder (1010), the preview selector (1373), the
// range combos (1381, 1382), the transparency slider (1008), the update,
// customisation and 3D buttons (1094, 1611, 1374) and OK, Cancel, Help. A
// field that gains the focus shows its help mark; a dropped mark writes the
// focused field and, unless Ctrl is held, runs "Update preview picture".
// Escape never closes it: it cancels the viewer's input. The spar dialogs
// stand on it; the slot wizards are meant to.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "controls/color_ctrl.h"

#include "wing/preview_options.h"
#include "wing/section_pickers.h"
#include "wing_editors/preview_layers.h"

class CCadDrawing;
class CChildCadViewerWidget;
class CIconButton;
class CProgetto;
class CRangeElement;
class QGridLayout;
class QLabel;
class QSlider;
class QPushButton;
class QWidget;
namespace controls {
class ColorEditBase;
}

// A colour combo whose red text the dialog sets.
class CPickCombo : public CComboBoxColor {
 public:
  using CComboBoxColor::CComboBoxColor;
  void SetRedText(bool on) {
    redText_ = on;
    ApplyColors();
  }
};

class CElementPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSelectorId = 1373, kFromId = 1381, kToId = 1382, kPlaceholderId = 1010, kSliderId = 1008;
  static constexpr int kUpdateId = 1094, kCustomizeId = 1611, k3DId = 1374, kHelpId = 9;

  CElementPreviewDialog(CProgetto& project, int templateId, const QString& caption, QWidget* parent);
  ~CElementPreviewDialog() override;

  PreviewOptionFlags Options;
  CChildCadViewerWidget& ViewerWidget() { return *viewer_; }
  CProgetto& Project() { return project_; }
  int FocusedControl() const { return focused_; }
  // Stands in for Ctrl held while a mark is dropped (tests).
  std::function<bool()> ctrlHeld;
  // Runs the preview options dialog; tests replace it. True on OK.
  std::function<bool(PreviewOptionFlags&)> runPreviewOptions;

  // The pick messages of the viewer and the focus message of the fields.
  void OnViewerPicked(int message);
  void OnFieldFocus(QWidget* control);
  void MarkPickableFields();
  void DrawPreview(bool fit);

 protected:
  // Derived dialogs put their controls in this grid, left of the preview.
  QGridLayout* Fields() { return fields_; }
  QWidget* FieldsArea() { return fieldsArea_; }
  // Fields that take graphic input; their text turns red when pickable.
  void RegisterPickable(controls::ColorEditBase* edit);
  void ConnectFocus(controls::ColorEditBase* edit);
  // After construction: fills the combos, shows the record, previews.
  void Open();

  virtual void RecordToControls() = 0;
  virtual void ControlsToRecord() = 0;
  virtual void UpdatePreview() = 0;
  virtual void On3DPreview() = 0;
  virtual wing_editors::PlanPreviewRequest PlanRequest() = 0;
  virtual wing_editors::StationPreviewRequest StationRequest() = 0;
  virtual wing_editors::PickResult PickPoint(wing_editors::PickMode mode, int control) = 0;
  virtual wing_editors::PickResult PickMeasure(wing_editors::PickMode mode, int control) = 0;
  virtual void OnRangeChanged() { MarkPickableFields(); }
  // The controls and the dialog's fields record (not the element).
  virtual void ReadControls() = 0;
  virtual void ShowFields() = 0;
  virtual void UpdateControlStates() = 0;
  // A handler's change of the fields: read, changed, shown, the states again.
  template <class Change>
  void ChangeFields(Change&& change) {
    if (!ready_) return;
    ReadControls();
    change();
    ShowFields();
    UpdateControlStates();
  }
  // Clear while values move between record and controls: handlers wait.
  bool ready_ = false;
  // "Update preview picture": the controls into the record, apply (the
  // element applied to the wing), the record shown again, the preview
  // redrawn; the focused field keeps the focus.
  void ApplyAndShow(const std::function<void()>& apply);
  // What every pick handler reads and writes besides the dialog's record.
  wing_editors::PreviewPickContext PickBase();
  // A pick over the dialog's fields and working record (Context: the base
  // context, the record, the fields): the controls read first, a failing
  // pick undone, an applied one shown.
  template <class Context, class Fields, class Record, class Pick>
  wing_editors::PickResult PickOnFields(Fields& fields, Record& working, Pick&& pick) {
    ReadControls();
    Context c{PickBase(), working, fields};
    const wing_editors::PickResult r = wing_editors::GuardedPick(fields, working, [&] { return pick(c); });
    if (r == wing_editors::PickResult::Applied) ShowFields();
    return r;
  }
  virtual void AfterMarks() {}

  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  // The combos' lists; the widgets follow them through SyncCombo.
  SectionCombo selector_, from_, to_;
  void SyncCombo(int id);
  // The range combos on the range's two stations.
  void SelectRange(const CRangeElement& range);
  CPickCombo* Combo(int id) const;
  bool FromOnFirstItem() const { return from_.selected <= 0; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void OnSelectorChanged();
  void OnCustomize();
  void AfterApplied(int control);

  CProgetto& project_;
  std::unique_ptr<CCadDrawing> drawing_;
  CChildCadViewerWidget* viewer_ = nullptr;
  QWidget* fieldsArea_ = nullptr;
  QGridLayout* fields_ = nullptr;
  CPickCombo *selectorCombo_ = nullptr, *fromCombo_ = nullptr, *toCombo_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* sliderLabel_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr;
  std::vector<controls::ColorEditBase*> pickable_;
  int focused_ = 0;
  bool syncing_ = false;
};

namespace wing_editors {

// How the editors' entries run their dialogs (exec); tests replace it.
using DialogRunner = std::function<int(QDialog&)>;
DialogRunner& ElementEditorRunner();
// The page's preview flags into the dialog, the dialog run, its flags back
// to the page on OK. True on OK.
bool RunElementEditor(CElementPreviewDialog& dialog, PreviewOptionFlags& pageFlags);

}  // namespace wing_editors
