#pragma once
// Decimal edits: any real value, values of 0 or more, and lengths held in
// millimetres and shown in the user's unit. They filter typed and pasted
// text, step their value with Page Up / Page Down / Up / Down, offer a spin
// step for a neighbouring up-down control and report focus changes and
// typing through editNotify.

#include <QLineEdit>
#include <optional>
#include <string>

#include "controls/color_ctrl.h"
#include "controls/edit_rules.h"

namespace controls {

class ColorEditBase : public QLineEdit, public CColorCtrl {
  Q_OBJECT
 public:
  // Red or black text; redraws the control.
  void SetRedText(bool on);
  // What the field can take (its value's unit: millimetres for lengths). A
  // typed value outside it is refused with a message naming the range, an
  // unusual one asked about; either way refused, the value before typing
  // comes back. Checked when the typing ends (Return, focus lost).
  void SetAllowedRange(const AllowedRange& range);
  // True when the value stands; false when it was refused (and put back).
  bool CheckTypedValue();
  char DecimalSeparatorChar() const { return separator_; }

 signals:
  // The control after each typed character, a step key and on focus gained;
  // null on focus lost.
  void editNotify(QWidget* control);

 protected:
  ColorEditBase(QWidget* parent, int id, bool allowMinus);
  virtual void OnStepKey(StepKey key) = 0;
  // Writes the value again after a paste, in the control's own format.
  virtual void RewriteAfterPaste() = 0;
  // The value in its own unit, and written as the field shows it.
  virtual double CheckedValue() const = 0;
  virtual std::string ShownValue(double value) const = 0;
  void OnPaste();

  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void changeEvent(QEvent* e) override;

  char separator_;
  bool allowMinus_;

 private:
  std::optional<AllowedRange> range_;
  QString accepted_;  // the text before the typing began
  bool checking_ = false;
};

// Key code of a step key, if it is one.
bool StepKeyOf(int qtKey, StepKey& key);

}  // namespace controls

class CEditDouble : public controls::ColorEditBase {
 public:
  explicit CEditDouble(QWidget* parent = nullptr, int id = 0);

  double GetValue() const;
  // Writes value with decimals and remembers them for the step keys.
  void SetValue(double value, int decimals = 2);
  int GetDecimals() const { return decimals_; }
  // delta as the up-down control reports it; false (and a beep) when the
  // value cannot move.
  bool ApplySpinDelta(int delta, double step, double shiftStep, double min, double max);
  // Steps of inch size when the display unit is the inch.
  void SetUnitSteps(bool on) { unitSteps_ = on; }
  bool GetUnitSteps() const { return unitSteps_; }

 protected:
  CEditDouble(QWidget* parent, int id, bool positive);
  void OnStepKey(controls::StepKey key) override;
  void RewriteAfterPaste() override;
  double CheckedValue() const override { return GetValue(); }
  std::string ShownValue(double value) const override;

 private:
  bool positive_;
  bool unitSteps_ = false;
  int decimals_ = 2;
};

class CEditDoublePos : public CEditDouble {
 public:
  explicit CEditDoublePos(QWidget* parent = nullptr, int id = 0) : CEditDouble(parent, id, true) {}
};

// A length: GetValue and SetValue speak millimetres unless raw is asked for.
class CEditDoubleUM : public controls::ColorEditBase {
 public:
  explicit CEditDoubleUM(QWidget* parent = nullptr, int id = 0);

  double GetValue(bool raw = false) const;
  // decimals below 0: the unit's own precision.
  void SetValue(double value, int decimals = -1, bool raw = false);
  bool ApplySpinDelta(int delta, double step, double shiftStep, double min, double max);

 protected:
  CEditDoubleUM(QWidget* parent, int id, bool positive);
  void OnStepKey(controls::StepKey key) override;
  void RewriteAfterPaste() override;
  double CheckedValue() const override { return GetValue(false); }
  std::string ShownValue(double value) const override;

 private:
  bool positive_;
};

class CEditDoubleUMPos : public CEditDoubleUM {
 public:
  explicit CEditDoubleUMPos(QWidget* parent = nullptr, int id = 0) : CEditDoubleUM(parent, id, true) {}
};
