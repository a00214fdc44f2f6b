#pragma once
// The small dialogs of the machine outputs: advanced path settings (221),
// G-code strategy (218), G-code format (286) and the GMFC script (168).
// Each works on its own copy of the record; what they decide lives in
// foam_cutting/output_dialogs_logic.h.

#include <QDialog>

#include "foam_cutting/machine_files.h"
#include "foam_cutting/output_dialogs_logic.h"

class CEditDouble;
class CEditDoubleUM;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CDialAdvancedPath : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 221;
  static constexpr int kHomeIn = 1730, kHomeOut = 1731, kReset = 1866, kFirstEdit = 1850, kUnitLabels = 1643;

  explicit CDialAdvancedPath(const CAdvancedPathSettings& record, QWidget* parent = nullptr);
  const CAdvancedPathSettings& Record() const { return record_; }
  void accept() override;
  void OnReset();

 private:
  void Show();
  void ReadBack();
  void UpdateEnabling();

  CAdvancedPathSettings record_;
  QCheckBox* homeIn_;
  QCheckBox* homeOut_;
  CEditDoubleUM* homes_[8];
  CEditDouble* transform_[8];
};

class CDialGCodeStrategy : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 218;
  static constexpr int kFeedMode = 1834, kExtrapolation = 1731, kLimitCheck = 1730, kLimitEdit = 1867,
                       kHomeStop = 1732, kHomeStopText = 1799, kMaxStop = 1733, kMaxStopText = 1800, kDwell = 1734,
                       kDwellText = 1801, kSpeedUnit = 1810;

  explicit CDialGCodeStrategy(const CGCodeStrategy& record, QWidget* parent = nullptr);
  const CGCodeStrategy& Record() const { return record_; }
  void accept() override;

 private:
  void UpdateEnabling();

  CGCodeStrategy record_;
  QComboBox* feedMode_;
  QCheckBox* checks_[5];
  QLineEdit* texts_[3];
  CEditDoubleUM* limit_;
};

// The format settings of CDialGCode4Assi, edited.
class GCodeFormatDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 286;
  static constexpr int kHeader = 1633, kFooter = 1634, kNumbering = 1635, kFirstNumber = 1636, kStep = 1637,
                       kRelative = 1648, kSpace = 1649, kSpaceAfterG = 1650, kTwoDigits = 1651, kAxisHL = 1762,
                       kAxisVL = 1763, kAxisHR = 1764, kAxisVR = 1765, kWireOn = 1769, kWireOff = 1770,
                       kComments = 1811, kPrefix = 1812, kSuffix = 1813;

  explicit GCodeFormatDialog(CDialGCode4Assi& format, QWidget* parent = nullptr);
  void accept() override;

 private:
  void UpdateEnabling();

  CDialGCode4Assi& target_;
  CDialGCode4Assi format_;  // the copy edited until OK
  QPlainTextEdit* header_;
  QPlainTextEdit* footer_;
  QCheckBox* numbering_;
  QLineEdit* first_;
  QLineEdit* step_;
  QCheckBox* flags_[5];  // relative, space, space after G, two digits, comments
  QComboBox* names_[6];  // HL, VL, HR, VR, wire on, wire off
  QLineEdit* prefix_;
  QLineEdit* suffix_;
};

class GmfcCutDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 168;
  static constexpr int kFoamName = 1275, kTableName = 1276, kCutSpeed1 = 1277, kCutSpeed2 = 1280,
                       kFastSpeed = 1278, kHeat = 1279;

  explicit GmfcCutDialog(CDialGmfcCut& script, QWidget* parent = nullptr);
  void accept() override;

 private:
  CDialGmfcCut& target_;
  CDialGmfcCut script_;
  QLineEdit* names_[2];
  CEditDouble* speeds_[3];
  QLineEdit* heat_;
};

// The dialog runners the output commands take.
GCodeFormatEditor GCodeFormatDialogEditor(QWidget* parent);
GmfcCutEditor GmfcCutDialogEditor(QWidget* parent);
