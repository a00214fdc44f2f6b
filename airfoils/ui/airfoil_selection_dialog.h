#pragma once
// The window onto the airfoil library: browse mode manages the library,
// select mode hands one airfoil back to the caller.

#include <QDialog>

#include "airfoils/airfoil_selection.h"

class AirfoilPreviewFrame;
class CSettingsFile;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;

class CDialSelectAirfoil : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 140;

  // mode 0 browse, otherwise select. settings: the program INI file when null.
  explicit CDialSelectAirfoil(int mode, QWidget* parent = nullptr, CSettingsFile* settings = nullptr);
  ~CDialSelectAirfoil() override;

  // Select mode: where OK puts the chosen airfoil (the caller's).
  void SetTarget(CAirfoil* target) { target_ = target; }

  void FilterByName();
  void FilterAdvanced();
  void RunAdvancedFilter();
  std::string SelectedName() const;
  void UpdateSelectionState();
  void OnPreview();
  void OnImport(AirfoilFileKind kind);
  void OnToggleNormalise();
  void OnAdjustCoordinates();
  void OnDeleteAirfoil();
  void OnChangeLibrary();
  void OnDefaultLibrary();
  void OnSelectDatFile();
  void accept() override;
  void reject() override;

  AirfoilSelection& Model() { return model_; }
  ReportList* List() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QAction* AddAction(QMenu* menu, int id, const QString& text);
  // Mirrors the model's library, filter text, rows and selection.
  void ShowList();
  void AfterLibraryChange(bool changed);

  AirfoilSelection model_;
  CAirfoil* target_ = nullptr;
  ReportList* list_;
  QLineEdit* libraryPath_;
  QComboBox* sort_;
  QLabel* count_;
  QLineEdit* nameFilter_;
  QPushButton* preview_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* datButton_;
  AirfoilPreviewFrame* smallPreview_;
  QLabel* figures_;
  QAction* normaliseAction_;
  QAction* adjustAction_;
  std::vector<QAction*> libraryActions_;  // need an open library
  bool filling_ = false;
};
