#pragma once
// The "RTF Editor": the rich-text control under a toolbar of zoom, style,
// font and size lists, with menus whose items run the control's numbered
// commands. It takes the block of RTF bytes handed in and gives back either
// that block or the edited text.

#include <QComboBox>
#include <QDialog>
#include <string>
#include <vector>

#include "styles/ui/managers/rich_text_control.h"

class QMenuBar;

namespace styles::ui {

// The TrueType fonts, each name drawn in its own face.
class CFontNameCombo : public QComboBox {
 public:
  explicit CFontNameCombo(QWidget* parent = nullptr, int id = 0);
  void Fill();
  // The selected face; -1 when nothing is selected.
  int GetSelectedFont(std::string& face) const;
  bool filled = false;
};

class CRtfEditorDialog : public QDialog {
 public:
  explicit CRtfEditorDialog(QWidget* parent = nullptr);

  // Takes the caller's block over (the caller's copy is emptied).
  void SetText(std::string& block);
  // The block to keep: the edited text when it was taken, else the one
  // handed in. Call it after the run whatever the run returned.
  void TakeText(std::string& block);
  int ResultFlag() const { return resultFlag_; }

  CTer& Control() { return *control_; }
  // Runs a menu item as the user would (false for an unknown id).
  bool RunMenuItem(int id);
  // The enabled and checked states of the items of one menu, as updated
  // when it opens.
  void UpdateMenu(int title);

  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct Item {
    int id;
    int command;  // 0: handled by the dialog
    QAction* action;
  };
  void BuildMenus();
  void BuildToolbar(QWidget* band);
  void FillStyles();
  void TakeFromControl();
  bool OnNotify(int code, int type);

  CTer* control_ = nullptr;
  QMenuBar* menus_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QComboBox* style_ = nullptr;
  CFontNameCombo* font_ = nullptr;
  QComboBox* size_ = nullptr;
  std::vector<Item> items_;
  std::string handedIn_;
  std::string result_;
  bool taken_ = false;
  bool loaded_ = false;
  int resultFlag_ = 0;
};

}  // namespace styles::ui
