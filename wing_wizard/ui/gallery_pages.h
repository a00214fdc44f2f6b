#pragma once
// The spars page and the aileron slots page: the element page frame with a
// gallery of wizards instead of a settings group; elements are made and
// changed in dialogs reached through the pages' dialog interfaces.

#include <memory>

#include "wing_wizard/block_pages_logic.h"
#include "wing_wizard/spars_page_logic.h"
#include "wing_wizard/ui/element_pages.h"

class QListWidget;

class CProgettoPageSpars : public CElementPageFrame {
 public:
  CProgettoPageSpars();
  // Dialogs that run instead of the spar editors (tests); null: the editors.
  static void SetDialogs(wing_wizard::SparPageDialogs* dialogs);
  static wing_wizard::SparPageDialogs* GetDialogs();

  wing_wizard::SparsPage* GetLogic() const { return logic_.get(); }
  QListWidget* Gallery() const { return gallery_; }

  int PreviewOptionsTextId() const override;
  void OnInitDialog() override;

 protected:
  wing_wizard::ElementPageCore& Core() override { return *logic_; }
  void ActivateLogic() override { logic_->Activate(); }
  void Refresh(bool zoom) override;
  void UndoLogic(bool redo) override;

 private:
  void UpdateControls();
  void Run(bool (wing_wizard::SparsPage::*command)());
  std::unique_ptr<wing_wizard::SparPageDialogs> dialogs_;
  std::unique_ptr<wing_wizard::SparsPage> logic_;
  QListWidget* gallery_ = nullptr;
  QPushButton* addWithWizard_ = nullptr;
  QPushButton* convert_ = nullptr;
};

class CProgettoPageAileronSlots : public CElementPageFrame {
 public:
  CProgettoPageAileronSlots();
  // Wizards that run instead of the slot editors (tests); null: the editors.
  static void SetWizards(wing_wizard::SlotWizardRunner* wizards);
  static wing_wizard::SlotWizardRunner* GetWizards();

  wing_wizard::SlotsPage* GetLogic() const { return logic_.get(); }
  QListWidget* Gallery() const { return gallery_; }

  void OnInitDialog() override;

 protected:
  wing_wizard::ElementPageCore& Core() override { return *logic_; }
  void ActivateLogic() override { logic_->Activate(); }
  void Refresh(bool zoom) override;
  void UndoLogic(bool redo) override;

 private:
  void UpdateControls();
  std::unique_ptr<wing_wizard::SlotWizardRunner> wizards_;
  std::unique_ptr<wing_wizard::SlotsPage> logic_;
  QListWidget* gallery_ = nullptr;
  QPushButton* addWithWizard_ = nullptr;
};
