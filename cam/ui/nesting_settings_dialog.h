#pragma once
// The nesting settings dialog (154): placement precision, the side the
// parts gather at, the 180-degree turn and parts inside holes. It only
// exchanges the four values; the caller stores them.

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace cam_ui {

struct NestingSettingsValues {
  int precision = 1;  // 0 "Low" .. 3 "Very High"
  int side = 0;       // 0 bottom, 1 left, 2 top, 3 right
  int allowTurn = 0;
  int partsInsideHoles = 0;
  bool operator==(const NestingSettingsValues&) const = default;
};

class CDialNestingSettings : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 154, kPrecision = 1178, kSide = 1179, kTurn = 1181, kInsideHoles = 1182;
  explicit CDialNestingSettings(const NestingSettingsValues& values, QWidget* parent = nullptr);
  const NestingSettingsValues& Values() const { return values_; }
  void accept() override;

 private:
  NestingSettingsValues values_;
  QComboBox* precision_;
  QComboBox* side_;
  QCheckBox* turn_;
  QCheckBox* insideHoles_;
};

}  // namespace cam_ui
