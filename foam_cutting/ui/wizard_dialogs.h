/*
 * Declares the modal Qt windows through which the wizard edits its cutting settings. Most share
 * one shape: an id constant per control, public value members that carry the settings in and out,
 * overrides of exec() and accept(), a Prepare() step, and private pointers to the widgets. The
 * block strategy dialog and its four sub-dialogs each hold a CCuttingStrategy by value, so a
 * change made in one reaches another only when it is copied over. The smart kerf dialog holds a
 * pointer to blocks, and the job strategy dialog a reference to the project.
 */
#pragma once
// The dialogs of the foam cutting wizard: the block cutting strategy (206)
// with its four sub-dialogs (placement 215, trailing-edge lengthening 594,
// X cut 595, shaping cuts 598), the entry/exit strategy of a cut (204), the
// smart kerf (212), the machine dimensions (592) and the job cutting
// strategy (596). Each edits its own copy; what they decide lives in
// foam_cutting/wizard_logic.h.

#include <QDialog>

#include "foam_cutting/wizard_logic.h"
#include "wing/cutting_strategy.h"
#include "wing/entry_exit_mode.h"

class CBlocchi;
class CEditDouble;
class CEditDoubleUM;
class CProgetto;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// The entries other editors open the two strategy dialogs through: the
// record is changed only when the dialog closes with OK.
bool EditBlockCuttingStrategy(CCuttingStrategy& strategy, QWidget* parent);
bool EditEntryExitStrategy(CModoInOutTaglio& mode, QWidget* parent);

class CDialBlockPlacement : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 215;
  // Control ids are unique only within one dialog: 1875 is a list in dialog 594, a button in 206
  // and the kerf edit in 596. The range tables in wizard_logic.cpp use the same bare numbers, so
  // an id changed here must change in the matching table too.
  static constexpr int kUpper = 1826, kLower = 1827, kOffsetY = 1828, kAlign = 1829, kAlignOffset = 1830,
                       kLocalHeight = 1921;
  explicit CDialBlockPlacement(QWidget* parent = nullptr);
  CCuttingStrategy Strategy;
  double BlockHeightMM = 0.0;
  int HeightButtonEnabled = 1;
  int exec() override;
  void Prepare();
  void accept() override;
  void OnLocalHeight();

 private:
  void Read();
  void Show();
  CEditDoubleUM* edits_[4];
  QComboBox* align_;
  QPushButton* height_;
};

class CDialAllungaTE : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 594;
  static constexpr int kUpper0 = 1875, kLower0 = 1876, kLength0 = 1877, kCorrect0 = 1730, kUpper1 = 1878,
                       kLower1 = 1879, kLength1 = 1880, kCorrect1 = 1731;
  explicit CDialAllungaTE(QWidget* parent = nullptr);
  CCuttingStrategy Strategy;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  QComboBox* lists_[4];
  CEditDoubleUM* lengths_[2];
  QCheckBox* correct_[2];
};

class CDialXCut : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 595;
  static constexpr int kStraight = 1881, kSmooth = 1882, kExitFoam = 1730;
  // Root and tip edits: upper angle, lower angle, length, upper height, lower height.
  static constexpr int kRootEdits[5] = {1883, 1884, 1885, 1886, 1887};
  // The tip ids do not run in the order of the root ids: the length, at index 2, is 1888, the
  // lowest of the five. Go through the array by index; counting up from the first id would pair
  // the wrong edits.
  static constexpr int kTipEdits[5] = {1889, 1890, 1888, 1891, 1892};
  explicit CDialXCut(QWidget* parent = nullptr);
  CCuttingStrategy Strategy;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  QRadioButton* straight_;
  QRadioButton* smooth_;
  QCheckBox* exit_;
  // Same shape as kRootEdits and kTipEdits. The elements are plain QWidget pointers because angles
  // and lengths share the array, so reading a value needs a cast to the concrete edit class.
  QWidget* edits_[2][5];
};

class CDialShapingCut : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 598;
  static constexpr int kType = 1910, kLE0 = 1904, kLE1 = 1908, kTE0 = 1905, kTE1 = 1909, kRoot = 1906, kTip = 1907;
  explicit CDialShapingCut(QWidget* parent = nullptr);
  CCuttingStrategy Strategy;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  QComboBox* type_;
  CEditDoubleUM* edits_[6];
};

class CDialBlockCuttingStrategy : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 206;
  static constexpr int kMode = 1794, kFrontExit = 1730, kLengthenTE = 1731, kLengthenButton = 1874, kXCut = 1732,
                       kXCutButton = 1875, kDirection = 1819, kShellHor = 1735, kShellMode = 1736, kCutWhat = 1886,
                       kShapingButton = 1903, kResynchUpper = 1913, kResynchLower = 1914, kOptimise = 1733,
                       kRotationY = 1824, kRotationZ = 1825, kPlacementButton = 1823;
  explicit CDialBlockCuttingStrategy(QWidget* parent = nullptr);
  CCuttingStrategy Strategy;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  void Read();
  // One template can serve all four sub-dialogs because each has a public Strategy and an exec().
  // A new sub-dialog should keep that shape.
  template <class D>
  void RunSub();
  QComboBox* combos_[7];
  QCheckBox* checks_[6];
};

class CDialModoInOutTaglio : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 204;
  // The position in this array is the radio index that wizard_logic works with, where index i
  // stands for mode bit 1 << i: id 1761 is at index 2 and so means mode 4. The ids are not in
  // ascending order, and 1758, between two of them, is the distance edit, so neither sort the
  // array nor loop over the ids.
  static constexpr int kModeRadios[10] = {1753, 1754, 1761, 1762, 1763, 1755, 1756, 1757, 1759, 1760};
  static constexpr int kInline = 1915, kOutline = 1916, kDistance = 1758;
  explicit CDialModoInOutTaglio(QWidget* parent = nullptr);
  CModoInOutTaglio Modo;
  // -1 lies outside the indices 0 to 9 and so stands for no radio.
  int Radio = -1;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  void UpdateEnabling();
  QRadioButton* modes_[10];
  QRadioButton* inline_;
  QRadioButton* outline_;
  CEditDoubleUM* distance_;
};

class CDialSmartKerf : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 212;
  static constexpr int kMeanKerf = 1237, kWire = 1238, kCutting = 1809, kReturning = 1816, kReference = 1834,
                       kProgression = 1818;
  explicit CDialSmartKerf(QWidget* parent = nullptr);
  // Null until the caller sets it; the blocks must stay alive while the dialog uses them.
  CBlocchi* Blocks = nullptr;
  foam_wizard::SmartKerfSettings Settings;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  CEditDoubleUM* lengths_[2];
  CEditDouble* speeds_[2];
  QComboBox* reference_;
  QComboBox* progression_;
};

class CDial3DPreviewSetting : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 592;
  static constexpr int kLength = 1089, kDistance = 1492, kMaxX = 1493, kMaxY = 1494;
  explicit CDial3DPreviewSetting(bool sideShaping, QWidget* parent = nullptr);
  foam_wizard::MachineDimensions Values;
  // MachineDistanceRefusal checks the least carriage distance only when the length is not
  // editable, so with the default of 1 the minimum below has no effect there.
  int LengthEditable = 1;
  double MinCarriageDistance = 0.0;
  int exec() override;
  void Prepare();
  void accept() override;

 private:
  bool sideShaping_;
  CEditDoubleUM* edits_[4];
};

class CDialCuttingStrategyJob : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 596;
  static constexpr int kSafeX = 1874, kSafeZ = 1873, kKerf = 1875, kSpeed1 = 1876, kSpeedFast = 1877, kShaping = 1901,
                       kForceHome = 1731, kFastUpper = 1733;
  explicit CDialCuttingStrategyJob(CProgetto& project, QWidget* parent = nullptr);
  void accept() override;

 private:
  // A reference to the live project, which must therefore outlive the dialog. Unlike the other
  // dialogs, this one has no public value member to read back after closing.
  CProgetto& project_;
  CEditDoubleUM* lengths_[3];
  CEditDouble* speeds_[2];
  QComboBox* shaping_;
  QCheckBox* checks_[2];
};
