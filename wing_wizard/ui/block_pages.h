#pragma once
// The lightening holes page, the rib customisation page and the wing tip
// page over their page logic (block_pages_logic.h).

#include <QString>
#include <memory>

#include "wing_wizard/block_pages_logic.h"
#include "wing_wizard/ui/project_page_base.h"

class CCadDrawing;
class CEditDouble;
class CEditDoubleUM;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// Shared by the three: a view combo and the viewer under the page's controls.
class CBlockPageBase : public CProgettoPageBase {
 public:
  CBlockPageBase(QString caption, const char* name);
  ~CBlockPageBase() override;
  QComboBox* ViewCombo() const { return view_; }
  controls::WizardMove OnWizardNext() override;
  controls::WizardMove OnWizardBack() override;

 protected:
  // The page's controls go into the returned widget, above the preview.
  QWidget* BuildPreviewFrame(const QStringList& views);
  // Shows the main drawing's wing plan with the block of that index marked
  // (its holes per the options, the hole of that index marked), or `own`
  // when it holds the view.
  void ShowDrawing(bool planform, bool zoom, int block = -1, int hole = -1);
  CCadDrawing& Own() { return *own_; }
  QPushButton* preview3D_ = nullptr;
  QPushButton* options_ = nullptr;
  PreviewOptionFlags options;

 private:
  const char* name_;
  QComboBox* view_ = nullptr;
  std::unique_ptr<CCadDrawing> own_;
};

class CProgettoPageAlleggRibs : public CBlockPageBase {
 public:
  CProgettoPageAlleggRibs();
  wing_wizard::HolesPage* GetLogic() const { return logic_.get(); }
  void OnInitDialog() override;
  void OnSetActive() override;

 private:
  void ShowSettings();
  void ReadControls();
  void Refresh(bool zoom);
  void UpdateControls();
  void Run(bool (wing_wizard::HolesPage::*apply)());
  void OnManualEditing();
  void OnBlockStrategy(bool all);
  void OnHoleStrategy(wing_wizard::HoleStrategyTarget target);
  std::unique_ptr<wing_wizard::HolesPage> logic_;
  QPushButton *manual_ = nullptr, *blockStrategy_ = nullptr, *blockHolesStrategy_ = nullptr, *holeStrategy_ = nullptr;
  QListWidget *blocks_ = nullptr, *holes_ = nullptr;
  QRadioButton *absolute_ = nullptr, *percent_ = nullptr;
  CEditDoubleUM* thickness_ = nullptr;
  CEditDouble* percentEdit_ = nullptr;
  QCheckBox* keep_ = nullptr;
  QComboBox *from_ = nullptr, *to_ = nullptr;
  QPushButton *deleteAll_ = nullptr, *deleteBlock_ = nullptr, *deleteHole_ = nullptr;
  QPushButton *undo_ = nullptr, *redo_ = nullptr, *applySelected_ = nullptr;
};

class CProgettoPageRibCustomization : public CBlockPageBase {
 public:
  CProgettoPageRibCustomization();
  wing_wizard::RibCustomizationPage* GetLogic() const { return logic_.get(); }
  void OnInitDialog() override;
  void OnSetActive() override;

 private:
  void ShowCustomization();
  void ReadControls();
  void FillTree();
  void Refresh(bool zoom);
  std::unique_ptr<wing_wizard::RibCustomizationPage> logic_;
  QListWidget* rows_ = nullptr;
  QCheckBox* flags_[6] = {};
  CEditDoubleUM* thickness_ = nullptr;
  QPushButton* applySelected_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  bool filling_ = false;
};

class CProgettoPageWingTip : public CBlockPageBase {
 public:
  CProgettoPageWingTip();
  wing_wizard::WingTipPage* GetLogic() const { return logic_.get(); }
  void OnInitDialog() override;
  void OnSetActive() override;

 private:
  void ShowControls();
  void ReadControls();
  void UpdateControls();
  void Refresh(bool zoom);
  void OnManualEditing();
  std::unique_ptr<wing_wizard::WingTipPage> logic_;
  CEditDoubleUM* tipThickness_ = nullptr;
  QPushButton *applyTip_ = nullptr, *manual_ = nullptr;
  CEditDouble* percents_[5] = {};
  CEditDoubleUM *thickness_ = nullptr, *radius_ = nullptr, *spacing_ = nullptr;
  QCheckBox *round_ = nullptr, *spaced_ = nullptr;
};
