#pragma once
// The smaller edits: whole numbers, speeds and areas in the user's unit, and
// edits that refuse characters (file names, style names, a character set).
// None of them reports focus changes or typing to its parent.

#include <QLineEdit>
#include <string>

#include "controls/decimal_edits.h"
#include "controls/edit_rules.h"

namespace controls {

// Common key handling: step keys, the paste filter and the character filter.
class FilterEditBase : public QLineEdit {
 public:
  explicit FilterEditBase(QWidget* parent, int id);

 protected:
  // False drops the character (code point).
  virtual bool AcceptChar(char32_t c) = 0;
  // False: the control has no step keys.
  virtual bool OnStepKey(StepKey) { return false; }
  // False: pasting is left to the default.
  virtual bool HasPasteFilter() const { return false; }
  virtual void FilterAfterPaste() {}
  void OnPaste();

  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace controls

class CEditInt : public controls::FilterEditBase {
 public:
  explicit CEditInt(QWidget* parent = nullptr, int id = 0) : CEditInt(parent, id, false) {}

  int GetValue() const;
  long GetLong() const;
  void SetValue(int value);
  void SetLong(long value);
  // What the field can take (TypedRangeCheck).
  void SetAllowedRange(const platform::ValueRange& range) { rangeCheck_.SetRange(range); }
  bool CheckTypedValue() { return rangeCheck_.Check(); }

 protected:
  CEditInt(QWidget* parent, int id, bool positive);
  bool AcceptChar(char32_t c) override;
  bool OnStepKey(controls::StepKey key) override;
  bool HasPasteFilter() const override { return true; }
  void FilterAfterPaste() override;
  bool positive_;

 private:
  controls::TypedRangeCheck rangeCheck_;
};

class CEditIntPos : public CEditInt {
 public:
  explicit CEditIntPos(QWidget* parent = nullptr, int id = 0) : CEditInt(parent, id, true) {}
  // 0 or less shows as 0.
  void SetValue(int value);

 protected:
  void FilterAfterPaste() override;
};

// A speed (mm/s) or an area (mm²) shown in the user's unit; always positive.
class CUnitValueEdit : public controls::FilterEditBase {
 public:
  enum class Quantity { Speed, Area };
  CUnitValueEdit(QWidget* parent, int id, Quantity quantity);

  double GetValue() const;
  // decimals below 0: the unit's own precision.
  void SetValue(double value, int decimals = -1);

 protected:
  bool AcceptChar(char32_t c) override;
  bool OnStepKey(controls::StepKey key) override;

 private:
  Quantity quantity_;
  char separator_;
};

class CEditSpeed : public CUnitValueEdit {
 public:
  explicit CEditSpeed(QWidget* parent = nullptr, int id = 0) : CUnitValueEdit(parent, id, Quantity::Speed) {}
};

class CEditArea : public CUnitValueEdit {
 public:
  explicit CEditArea(QWidget* parent = nullptr, int id = 0) : CUnitValueEdit(parent, id, Quantity::Area) {}
};

// Refuses (with a beep) the characters a plain file name cannot hold.
class CEditFileName : public controls::FilterEditBase {
 public:
  explicit CEditFileName(QWidget* parent = nullptr, int id = 0) : FilterEditBase(parent, id) {}

 protected:
  bool AcceptChar(char32_t c) override;
};

// Refuses (with a beep) blanks, signs and punctuation in a style name.
class CEditName : public controls::FilterEditBase {
 public:
  explicit CEditName(QWidget* parent = nullptr, int id = 0) : FilterEditBase(parent, id) {}

 protected:
  bool AcceptChar(char32_t c) override;
};

// A forbidden or an allowed character set given at run time.
class CEditCharSet : public controls::FilterEditBase {
 public:
  explicit CEditCharSet(QWidget* parent = nullptr, int id = 0) : FilterEditBase(parent, id) {}

  // Also removes those characters from the text.
  void SetForbiddenChars(const std::string& chars);
  // Also removes every other character from the text.
  void SetAllowedChars(const std::string& chars);

 protected:
  bool AcceptChar(char32_t c) override;

 private:
  controls::CharSetFilter filter_;
};
