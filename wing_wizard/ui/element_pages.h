#pragma once
// The element list page design as page widgets: the list with its add,
// remove, remove-all, undo and redo buttons on the left, the settings group
// of the selected element with its apply button on the right, the preview
// below with its view combo, the 3D preview, preview options and
// transparency. CElementListPage<Traits> runs one page over the page logic
// (element_pages_logic.h); the sheetings, leading-edge and trailing-edge
// pages add only their settings group. The spars page uses the same frame.

#include <QString>
#include <memory>
#include <vector>

#include "wing_wizard/edge_pages_logic.h"
#include "wing_wizard/element_preview.h"
#include "wing_wizard/sheetings_page_logic.h"
#include "wing_wizard/ui/project_page_base.h"

class CCadDrawing;
class CComboBoxColor;
class CIconButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace controls {
class ColorEditBase;
}

namespace wing_wizard {
// A flat icon button of a page with its control id.
QPushButton* NewPageButton(QWidget* parent, int id, const QString& text);
}  // namespace wing_wizard

// The controls and preview every element page has, and what the pages do
// alike: activation, Next and Back, undo and redo, the preview options and
// the view combo, each over the page's logic.
class CElementPageFrame : public CProgettoPageBase {
 public:
  struct Texts {
    QString listLabel, add, remove, apply;
  };
  CElementPageFrame(QString caption, wing_wizard::PreviewStage stage, const char* traceName);
  ~CElementPageFrame() override;

  void OnSetActive() override;
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

  QListWidget* List() const { return list_; }
  CComboBoxColor* PreviewCombo() const { return previewCombo_; }
  // The drawing the viewer shows now.
  CCadDrawing* Shown() const { return shown_; }

 protected:
  virtual wing_wizard::ElementPageCore& Core() = 0;
  // On activation: the history reset and the lists and combos filled.
  virtual void ActivateLogic() = 0;
  // The list, the controls and the preview from the logic.
  virtual void Refresh(bool zoom) = 0;
  virtual void UndoLogic(bool redo) = 0;
  // The caption of the preview options button, as each page words it.
  virtual int PreviewOptionsTextId() const;
  // Undo, redo, the preview options and the view combo.
  void ConnectCommon();
  const char* TraceName() const { return traceName_; }

  // The frame into Body(); the settings group (when titled) for the page's fields.
  void BuildFrame(const Texts& texts, const QString& settingsTitle, bool rangeCombos = true);
  QGridLayout* SettingsGrid() const { return settings_; }
  QGroupBox* SettingsGroup() const { return settingsGroup_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* RemoveAllButton() const { return removeAll_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* UndoButton() const { return undo_; }
  QPushButton* RedoButton() const { return redo_; }
  QSlider* Slider() const { return slider_; }
  QLabel* SliderLabel() const { return sliderLabel_; }

  static void FillCombo(QComboBox* combo, const SectionCombo& items);
  static void SelectCombo(QComboBox* combo, const SectionCombo& items);
  static void ReadCombo(const QComboBox* combo, SectionCombo& items);
  void SetRows(const std::vector<QString>& rows, int selected);
  int Row() const;
  // Builds the preview for the view and highlight and shows it.
  void ShowPreview(wing_wizard::ElementPageCore& logic, const wing_wizard::PreviewHighlight& highlight, bool zoom);
  void RunPreviewOptions(PreviewOptionFlags& options);
  QWidget* NewLabeled(QGridLayout* grid, int row, int column, const QString& label, QWidget* control);

 private:
  wing_wizard::PreviewStage stage_;
  const char* traceName_;
  QListWidget* list_ = nullptr;
  QPushButton *add_ = nullptr, *remove_ = nullptr, *removeAll_ = nullptr, *apply_ = nullptr;
  QPushButton *undo_ = nullptr, *redo_ = nullptr;
  CComboBoxColor* previewCombo_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* sliderLabel_ = nullptr;
  QGroupBox* settingsGroup_ = nullptr;
  QGridLayout* settings_ = nullptr;
  std::unique_ptr<CCadDrawing> preview_;
  CCadDrawing* shown_ = nullptr;

 protected:
  QPushButton* preview3D_ = nullptr;
  QPushButton* options_ = nullptr;
  CComboBoxColor* from_ = nullptr;
  CComboBoxColor* to_ = nullptr;
};

// One page of the design over a kind (Traits of element_pages_logic.h).
template <class Traits>
class CElementListPage : public CElementPageFrame {
 public:
  using Logic = wing_wizard::ElementListPage<Traits>;
  CElementListPage(QString caption, wing_wizard::PreviewStage stage, Texts texts, QString settingsTitle);

  Logic* GetLogic() const { return logic_.get(); }

  void OnInitDialog() override;

  // The handlers of the message map.
  void OnSelectionChanged();
  void OnAddElement();
  void OnApply();
  void OnRemoveElement();
  void OnRemoveAll();
  void OnRangeChanged();
  // message 1031: the control that took the focus (null: it lost it).
  void OnEditFocus(QWidget* control);
  // messages 1029 and 1030 from the viewer.
  void OnPicked(int message);
  virtual void On3DPreview() = 0;

 protected:
  // The page's own controls into SettingsGrid(); their values both ways.
  virtual void BuildSettings() = 0;
  virtual void FieldsToWidgets() = 0;
  virtual void WidgetsToFields() = 0;
  // Shows, hides and enables by the fields.
  virtual void UpdateSettingsLayout() {}
  // The controls that can take a pick, by id.
  std::vector<controls::ColorEditBase*> pickEdits;
  // Connects an edit's or combo's focus and typing to the pick protocol.
  void WatchPicks(QWidget* control);

  wing_wizard::ElementPageCore& Core() override { return *logic_; }
  void ActivateLogic() override;
  void Refresh(bool zoom) override;
  void UndoLogic(bool redo) override;
  void WorkingCopyToWidgets();
  void WidgetsToLogic();
  void UpdateControls();
  void UpdatePickMarks();
  QLineEdit* name_ = nullptr;
  std::unique_ptr<Logic> logic_;

 private:
  int focused_ = 0;
};

class CProgettoPageCoperture : public CElementListPage<wing_wizard::SheetingTraits> {
 public:
  CProgettoPageCoperture();
  void On3DPreview() override;
  // 1776: on a changed part the sheetings are applied again and a snapshot taken.
  void OnSheetingParts();

 protected:
  int PreviewOptionsTextId() const override;
  void BuildSettings() override;
  void FieldsToWidgets() override;
  void WidgetsToFields() override;
  void UpdateSettingsLayout() override;

 private:
  controls::ColorEditBase* depth_ = nullptr;
  QLabel* depthLabel_ = nullptr;
  QLabel* depthUnit_ = nullptr;
  QCheckBox *upper_ = nullptr, *lower_ = nullptr, *thin_ = nullptr;
};

// What both edge pages show.
template <class Traits>
class CEdgePage : public CElementListPage<Traits> {
 public:
  using CElementListPage<Traits>::CElementListPage;
  // 1760: the working copy's entry and exit strategy.
  void OnCuttingStrategy();

 protected:
  void BuildEdgeSettings(bool leading);
  void FieldsToWidgets() override;
  void WidgetsToFields() override;
  void UpdateSettingsLayout() override;
  virtual wing_wizard::EdgeLayout Layout() const = 0;

  QLineEdit* sign_ = nullptr;
  QCheckBox *tapered_ = nullptr, *extended_ = nullptr, *largeClip_ = nullptr;
  std::vector<QRadioButton*> types_;
  QComboBox* placement_ = nullptr;
  QComboBox* sizeMode_ = nullptr;
  QLabel *sizeLabel_ = nullptr, *thicknessLabel_ = nullptr, *heightLabel_ = nullptr, *angleLabel_ = nullptr;
  controls::ColorEditBase *size0_ = nullptr, *size1_ = nullptr, *thickness_ = nullptr;
  controls::ColorEditBase *dx0_ = nullptr, *dx1_ = nullptr, *dy0_ = nullptr, *dy1_ = nullptr;
  controls::ColorEditBase *angle0_ = nullptr, *angle1_ = nullptr;
  QPushButton* strategy_ = nullptr;
};

class CProgettoPageLE : public CEdgePage<wing_wizard::LeadingEdgeTraits> {
 public:
  CProgettoPageLE();
  void On3DPreview() override;

 protected:
  void BuildSettings() override { BuildEdgeSettings(true); }
  wing_wizard::EdgeLayout Layout() const override;
};

class CProgettoPageTE : public CEdgePage<wing_wizard::TrailingEdgeTraits> {
 public:
  CProgettoPageTE();
  void On3DPreview() override;

 protected:
  void BuildSettings() override { BuildEdgeSettings(false); }
  wing_wizard::EdgeLayout Layout() const override;
};
