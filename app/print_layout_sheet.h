#pragma once
// The print layout sheet: the page set-up of one print area, edited in place
// over five pages of which only those that apply are present; and the
// advanced printing settings dialog with the program-wide tiling defaults.

#include <QPointer>
#include <functional>

#include "app/context_dialog.h"
#include "app/print_layout.h"
#include "geometry/rect_d.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class CEditDouble;
class CEditDoubleUM;
class CPrintAreaData;
class CQvxCurve;
class CQvxCurves;
class CStampaSheet;
struct ComboEntries;

// What every page works on.
struct StampaContext {
  CQvxCurve* area = nullptr;
  int interactive = 0;  // the caller places the area with the mouse afterwards
  CQvxCurves* collection = nullptr;
  const CRectD* documentExtents = nullptr;  // of the view's drawing context
  // The application's printer and its set-up dialog (tests give their own).
  std::function<QPrinter&()> printer;
  std::function<bool(QPrinter&)> printSetup;
  CPrintAreaData* Data() const;
};

// Puts plain combo entries into a combo box and reads the selection back.
void FillComboBox(QComboBox* combo, const ComboEntries& entries);
ComboEntries ComboEntriesOf(const QComboBox* combo);

class CStampaPage : public CContextPropertyPage {
  Q_OBJECT
 public:
  CStampaPage(StampaPage page, int captionId, const StampaContext& context, CStampaSheet* sheet);
  StampaPage Kind() const { return kind_; }
  // Shows the payload (the page becomes current) and stores the controls.
  virtual void Enter() = 0;
  virtual void Leave() = 0;

 protected:
  CPrintAreaData& Data() const;
  const StampaContext& context_;
  CStampaSheet* sheet_;

 private:
  StampaPage kind_;
};

class CStampaPage1 : public CStampaPage {
  Q_OBJECT
 public:
  CStampaPage1(const StampaContext& c, CStampaSheet* sheet);
  void Initialise();
  void Enter() override;
  void Leave() override;
  void ScaleToFullPage();

 private:
  void Store();
  void Enable();
  CEditDouble* scale_;
  QCheckBox *full_, *raster_, *centred_, *black_;
  QPushButton* fullPage_;
};

class CStampaPage2 : public CStampaPage {
  Q_OBJECT
 public:
  CStampaPage2(const StampaContext& c, CStampaSheet* sheet);
  void Enter() override;
  void Leave() override;
  int pickGraphically = 0;
  int formatKind = 0;  // 0 standard, 1 custom
  int showCommon = 0;
  int initialised = 0;
  void Initialise();
  void OnFormatChosen();
  void OnStandard();

 private:
  void Enable();
  void ShowSize();
  QRadioButton *standard_, *custom_;
  QComboBox* formats_;
  QCheckBox *common_, *clipping_, *pick_;
  CEditDouble *width_, *height_, *cx_, *cy_, *angle_;
};

class CStampaPage3 : public CStampaPage {
  Q_OBJECT
 public:
  CStampaPage3(const StampaContext& c, CStampaSheet* sheet);
  void Enter() override;
  void Leave() override;
  void RefreshPrinterTexts();
  void OnPrinterSetting();

 private:
  QLabel *name_, *format_, *resolution_, *portrait_, *landscape_, *mono_, *colour_;
  QCheckBox* centred_;
  CEditDouble *left_, *bottom_;
};

class CStampaPage4 : public CStampaPage {
  Q_OBJECT
 public:
  CStampaPage4(const StampaContext& c, CStampaSheet* sheet);
  void Enter() override;
  void Leave() override;

 private:
  void ShowNumbering();
  CEditDouble *overlapX_, *overlapY_;
  QCheckBox *fanfold_, *markers_, *firstCell_;
  QLabel *topLeft_, *bottomLeft_;
};

class CStampaPage5 : public CStampaPage {
  Q_OBJECT
 public:
  CStampaPage5(const StampaContext& c, CStampaSheet* sheet);
  void Enter() override;
  void Leave() override;
  // Stores the controls and shows the estimate (nothing while filling).
  void ShowEstimate();
  void OnTypeChanged();

 private:
  void Store();
  bool updating_ = false;
  QComboBox *resolution_, *types_, *colours_;
  class QLineEdit* file_;
  CEditDouble *marginX_, *marginY_;
  QLabel* estimate_;
};

class CStampaSheet : public CContextPropertySheet {
  Q_OBJECT
 public:
  explicit CStampaSheet(StampaContext context, QWidget* parent = nullptr);
  int DoModal() { return exec(); }
  // The pages present now, in order.
  std::vector<StampaPage> Pages() const;
  CStampaPage* Page(StampaPage kind) const;
  CStampaPage2* AreaPage() const { return page2_; }
  void UpdatePages();
  const StampaContext& Context() const { return context_; }

 protected:
  void accept() override;

 private:
  void OnCurrentChanged(int index);
  StampaContext context_;
  CStampaPage1* page1_;
  CStampaPage2* page2_;
  CStampaPage3* page3_;
  CStampaPage4* page4_;
  CStampaPage5* page5_;
  QPointer<CStampaPage> current_;
};

// "Advanced settings for printing :": the overlaps and fanfold defaults of
// section "TilingSetting" of the program INI file.
class CTilingSettingsDialog : public ContextDialog {
  Q_OBJECT
 public:
  explicit CTilingSettingsDialog(QWidget* parent = nullptr);
  void OnInitDialog() override;
  int fanfold = 0;
  double overlapX = 10.0, overlapY = 10.0;  // millimetres
  std::string unitName;

 protected:
  void accept() override;

 private:
  CEditDoubleUM *x_, *y_;
  QCheckBox* fanfold_;
  QLabel *unitX_, *unitY_;
};
