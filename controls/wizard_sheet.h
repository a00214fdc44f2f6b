#pragma once
// The property sheet in wizard mode that every wizard of the program uses:
// pages built when first shown, activation and leaving, Next, Back and
// Finish moves the pages may redirect or refuse, the buttons a page asks
// for and a coloured band across the top.

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "controls/wizard_sheet_rules.h"

class CProgetto;
class CWizardSheet;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;

class CWizardPage : public QWidget {
  Q_OBJECT
 public:
  explicit CWizardPage(QString caption, QWidget* parent = nullptr);

  const QString& Caption() const { return caption_; }
  CWizardSheet* GetParentSheet() const { return sheet_; }
  // The project of the sheet, not owned; null when the wizard works on none.
  CProgetto* GetParentSheetProject() const;
  bool IsInitialised() const { return initialised_; }

  // Once, when the page is first shown: build the controls here.
  virtual void OnInitDialog() {}
  virtual void OnSetActive() {}
  // false keeps the page active.
  virtual bool OnKillActive() { return true; }
  virtual controls::WizardMove OnWizardNext() { return controls::WizardMove::Default(); }
  virtual controls::WizardMove OnWizardBack() { return controls::WizardMove::Default(); }
  // false keeps the wizard open.
  virtual bool OnWizardFinish() { return true; }
  virtual bool OnQueryCancel() { return true; }

 private:
  friend class CWizardSheet;
  QString caption_;
  CWizardSheet* sheet_ = nullptr;
  bool initialised_ = false;
};

class CWizardSheet : public QDialog {
  Q_OBJECT
 public:
  // The buttons' ids; exec() returns kIdWizFinish when Finish ended the run.
  static constexpr int kBackId = 12323;
  static constexpr int kNextId = 12324;
  static constexpr int kIdWizFinish = 12325;
  static constexpr int kCancelId = 2;
  static constexpr int kHelpId = 9;
  static constexpr int kBandHeight = 8;

  explicit CWizardSheet(QString caption, QWidget* parent = nullptr);
  ~CWizardSheet() override;

  // The wing project the pages work on; not owned.
  CProgetto* project = nullptr;

  // The sheet owns the page; its index is the count before the call.
  int AddPage(CWizardPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CWizardPage* GetPage(int index) const;
  int GetPageIndex(const CWizardPage* page) const;
  int GetActiveIndex() const { return active_; }
  CWizardPage* GetActivePage() const { return GetPage(active_); }
  // The page to show first when the run starts (default 0).
  void SetStartPage(int index) { start_ = index; }

  // Leaves the active page (which may refuse) and activates the other one,
  // building it first when it was never shown. false when nothing moved.
  bool SetActivePage(int index);
  // The help topic's template id: the active page's id, else the sheet's, else 0.
  int HelpTemplateId() const;

  // The set-wizard-buttons request of a page (controls::WizardButtonFlag).
  void SetWizardButtons(unsigned flags);
  unsigned GetWizardButtons() const { return buttonFlags_; }
  // Without a colour the band is hidden.
  void SetBandColor(std::optional<unsigned> rgb);
  std::optional<unsigned> GetBandColor() const { return band_; }
  void SetBandHeight(int pixels);
  WizardDirection GetWizardDirection() const { return direction_; }

  // What the buttons do.
  void PressNext() { Move(+1); }
  void PressBack() { Move(-1); }
  void PressFinish();

  int exec() override;

 public slots:
  void reject() override;

 protected:
  // After each move by Next (Forward) or Back (Back); sheets over a project
  // record it there.
  virtual void OnWizardDirection(WizardDirection) {}

 private:
  void Move(int step);
  void ShowCaption();

  QString caption_;
  std::vector<CWizardPage*> pages_;
  int active_ = -1;
  int start_ = 0;
  unsigned buttonFlags_ = controls::kWizardBack | controls::kWizardNext;
  std::optional<unsigned> band_;
  WizardDirection direction_ = WizardDirection::None;
  QFrame* bandFrame_;
  QStackedWidget* stack_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
};
