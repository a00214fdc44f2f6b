#pragma once
// The contour and machine-along-vector toolpath dialogs and the
// pre-drilling dialog. Each edits its own copy of a toolpath; what they
// decide lives in cam/toolpath_dialog.h.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "cam/toolpath.h"

class CCamDrawing;
class CEditDouble;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cam_ui {

// What the toolpath dialogs ask of other windows; the program installs them.
// A button whose hook is unset is disabled.
struct ToolpathDialogHooks {
  // The tool database in selection mode; true when a tool was picked into tool.
  std::function<bool(CCamTool& tool, QWidget* parent)> selectTool;
  // The tool editor on a copy; true after its OK.
  std::function<bool(CCamTool& tool, QWidget* parent)> editTool;
};
ToolpathDialogHooks& TheToolpathDialogHooks();

}  // namespace cam_ui

class CDialPreDrilling : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 534;
  CDialPreDrilling(const CToolpath& toolpath, bool inch, bool bridgesAllowed, QWidget* parent = nullptr);

  CToolpath toolpath;
  void accept() override;

 private:
  void RefreshTool();

  bool inch_;
  CEditDouble* clearance_;
  QString shownClearance_;
  QCheckBox* peck_;
  QCheckBox* bridges_;
  QLabel* tool_;
  QPushButton* ok_;
};

class CDialToolpath : public QDialog {
  Q_OBJECT
 public:
  // The result that sends the user to select entities in the drawing.
  static constexpr int kResultSelect = 2030;

  CToolpath toolpath;
  CCamDrawing* drawing = nullptr;  // set by the caller before the dialog runs
  int inch = 0;

  void SetNewToolpathDefaults();
  // Shows the toolpath's values, then runs the dialog.
  int exec() override;
  void OnInitDialog();
  void accept() override;

 protected:
  CDialToolpath(int kind, int dialogId, QWidget* parent);

 private:
  void ShowValues();
  void ReadValues();
  void RefreshTool();
  void RefreshOk();
  void OnPreDrillingChecked();
  void OnSetPreDrilling();
  void OnBrowse();
  void OnSaveAs();
  int SelectedCount() const;

  int dialogId_;
  QLineEdit* name_;
  std::array<CEditDouble*, 8> values_{};
  std::array<QLabel*, 8> units_{};
  // The values as shown: an edit left as it was keeps its exact value.
  std::array<QString, 8> shown_;
  QLabel* tool_;
  QLabel* selection_;
  QCheckBox* preDrilling_;
  QCheckBox* overcut_ = nullptr;
  QPushButton* ok_;
};

class CDialToolpathContour : public CDialToolpath {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 518;
  explicit CDialToolpathContour(QWidget* parent = nullptr);
};

class CDialToolpathAlongVector : public CDialToolpath {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 521;
  explicit CDialToolpathAlongVector(QWidget* parent = nullptr);
};
