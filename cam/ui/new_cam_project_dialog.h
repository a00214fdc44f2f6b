#pragma once
// The new-project dialog of a CAM project: unit, stock size, tolerance and
// job origin. Built on the "NewCamDoc" section of a settings file; a caller
// may replace values (the material setup does, locked) before it runs. OK
// writes the whole section and makes the tolerance the program's current
// one; Cancel changes nothing.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

#include "cam/new_cam_project_logic.h"

class CEditDouble;
class CSettingsFile;
class QComboBox;
class QLabel;

// The block of stock with its 18 origin spots; a click picks the nearest.
class COriginPicture : public QWidget {
 public:
  static constexpr int kId = 1010;
  explicit COriginPicture(QWidget* parent = nullptr);
  int Index() const { return index_; }
  void SetIndex(int index);
  std::function<void(int index)> picked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int index_ = 0;
};

class CDialNewCamProject : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 504;
  static constexpr int kUnitId = 1706;
  static constexpr int kWidthId = 1753, kHeightId = 1754, kThicknessId = 1755, kToleranceId = 2187;
  static constexpr int kUnitLabelIds[4] = {1299, 1300, 1301, 1302};

  // units: the offered units of the units table in their order.
  CDialNewCamProject(CSettingsFile& file, std::vector<cam::CamUnit> units, QWidget* parent = nullptr);

  // Read from the file at construction; the result after OK.
  NewCamProjectValues values;

  // Shows the values; runs once, before the dialog first shows.
  void OnInitDialog();
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnUnitChanged();
  void ShowValues(const cam::NewCamProjectShown& shown);
  void ShowAbbreviation(const std::string& abbreviation);

  CSettingsFile& file_;
  std::vector<cam::CamUnit> units_;
  QComboBox* unit_ = nullptr;
  CEditDouble* edits_[4] = {};
  QLabel* unitLabels_[4] = {};
  COriginPicture* picture_ = nullptr;
  std::string lastUnitName_;
  bool initialised_ = false;
};
