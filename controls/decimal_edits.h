#pragma once
// Decimal edits: any real value, values of 0 or more, and lengths held in
// millimetres and shown in the user's unit. They filter typed and pasted
// text, step their value with Page Up / Page Down / Up / Down, offer a spin
// step for a neighbouring up-down control, report focus changes and
// typing through editNotify, and refuse typed values outside the range
// their page gives them (TypedRangeCheck, also used by the integer edit).

#include <QLineEdit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/color_ctrl.h"
#include "controls/edit_rules.h"
#include "platform/value_range.h"

namespace controls {

// The range check of the numeric edits. When the typing ends (Return, focus
// lost) a value outside the range is refused with a message naming the
// range, an unusual one asked about; a refused value gives way to the one
// before the typing. Values the program sets stand as they are.
class TypedRangeCheck : public QObject {
 public:
  // value reads the edit in its own unit; shown writes a value as the edit
  // shows it; restored runs after a refused value gave way.
  TypedRangeCheck(QLineEdit& edit, std::function<double()> value, std::function<std::string(double)> shown,
                  std::function<void()> restored = {});
  void SetRange(const platform::ValueRange& range) { range_ = range; }
  // True when the value stands; false when it was refused (and put back).
  bool Check();

 protected:
  // Focus in: the text there is the one typing starts from.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit& edit_;
  std::function<double()> value_;
  std::function<std::string(double)> shown_;
  std::function<void()> restored_;
  std::optional<platform::ValueRange> range_;
  QString accepted_;
  bool checking_ = false;
};

// Gives each control of parent named in ranges (a numeric edit) its range.
void ApplyFieldRanges(QWidget& parent, const std::vector<platform::FieldRange>& ranges);

class ColorEditBase : public QLineEdit, public CColorCtrl {
  Q_OBJECT
 public:
  // Red or black text; redraws the control.
  void SetRedText(bool on);
  // What the field can take, in its value's unit (TypedRangeCheck).
  void SetAllowedRange(const platform::ValueRange& range) { rangeCheck_.SetRange(range); }
  bool CheckTypedValue() { return rangeCheck_.Check(); }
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
  TypedRangeCheck rangeCheck_;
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
