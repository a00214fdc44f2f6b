#include "controls/decimal_edits.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <cmath>

#include "platform/qt/qt_user_interaction.h"
#include "platform/user_interaction.h"
#include "platform/units_of_measure.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace controls {

bool StepKeyOf(int qtKey, StepKey& key) {
  switch (qtKey) {
    case Qt::Key_PageUp: key = StepKey::PageUp; return true;
    case Qt::Key_PageDown: key = StepKey::PageDown; return true;
    case Qt::Key_Up: key = StepKey::Up; return true;
    case Qt::Key_Down: key = StepKey::Down; return true;
    default: return false;
  }
}

ColorEditBase::ColorEditBase(QWidget* parent, int id, bool allowMinus)
    : QLineEdit(parent), CColorCtrl(this), separator_(DecimalSeparator()), allowMinus_(allowMinus) {
  SetControlId(this, id);
  setAcceptDrops(false);  // a drop would bypass the filters
  // Values set by the program stand as they are; only typing is checked.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!hasFocus()) accepted_ = t;
  });
  connect(this, &QLineEdit::editingFinished, this, [this] { CheckTypedValue(); });
}

void ColorEditBase::SetAllowedRange(const AllowedRange& range) { range_ = range; }

bool ColorEditBase::CheckTypedValue() {
  if (!range_ || checking_ || text() == accepted_) return true;
  // The message takes the focus: the focus loss it makes is no new typing.
  checking_ = true;
  const double value = CheckedValue();
  bool stands = true;
  switch (CheckRange(value, *range_)) {
    case RangeVerdict::Fits: break;
    case RangeVerdict::Refused:
      platform::ShowWarning(RangeRefusalText(ShownValue(value), ShownValue(range_->min), ShownValue(range_->max)));
      stands = false;
      break;
    case RangeVerdict::Unusual:
      stands = platform::Ask(UnusualValueQuestion(ShownValue(value), ShownValue(range_->unusualAbove)),
                             platform::Buttons::YesNo, platform::Answer::No) == platform::Answer::Yes;
      break;
  }
  if (stands) {
    accepted_ = text();
  } else {
    setText(accepted_);
    emit editNotify(this);
  }
  checking_ = false;
  return stands;
}

void ColorEditBase::SetRedText(bool on) {
  redText_ = on;
  ApplyColors();
}

void ColorEditBase::OnPaste() {
  paste();
  setText(ToQ(FilterDecimalPaste(FromQ(text()), separator_, allowMinus_)));
  RewriteAfterPaste();
}

void ColorEditBase::keyPressEvent(QKeyEvent* e) {
  StepKey key;
  if (StepKeyOf(e->key(), key)) {
    OnStepKey(key);
    emit editNotify(this);
    e->accept();
    return;
  }
  if (e->matches(QKeySequence::Paste)) {
    OnPaste();
    e->accept();
    return;
  }
  const QString typed = e->text();
  if (typed.isEmpty()) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  const char32_t c = typed.toUcs4().value(0);
  if (AcceptDecimalChar(c, separator_, allowMinus_))
    QLineEdit::keyPressEvent(e);
  else
    e->accept();  // dropped without a sound
  emit editNotify(this);
}

void ColorEditBase::focusInEvent(QFocusEvent* e) {
  accepted_ = text();
  emit editNotify(this);
  QLineEdit::focusInEvent(e);
}

void ColorEditBase::focusOutEvent(QFocusEvent* e) {
  emit editNotify(nullptr);
  QLineEdit::focusOutEvent(e);
}

void ColorEditBase::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String("edit-paste")) {
      QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
      connect(a, &QAction::triggered, this, [this] { OnPaste(); });
    }
  }
  menu->exec(e->globalPos());
  delete menu;
}

void ColorEditBase::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) ApplyColors();
}

}  // namespace controls

// ---- CEditDouble -----------------------------------------------------------

CEditDouble::CEditDouble(QWidget* parent, int id) : CEditDouble(parent, id, false) {}

CEditDouble::CEditDouble(QWidget* parent, int id, bool positive)
    : ColorEditBase(parent, id, !positive), positive_(positive) {}

double CEditDouble::GetValue() const { return controls::ReadDecimalText(FromQ(text()), separator_); }

void CEditDouble::SetValue(double value, int decimals) {
  setText(ToQ(positive_ ? controls::FormatDecimalsPositive(value, decimals)
                        : controls::FormatDecimals(value, decimals)));
  decimals_ = decimals;
}

bool CEditDouble::ApplySpinDelta(int delta, double step, double shiftStep, double min, double max) {
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  const controls::SpinOutcome r = controls::SpinStep(GetValue(), delta, step, shiftStep, shift, min, max);
  if (!r.changed) {
    QApplication::beep();
    return false;
  }
  SetValue(r.value, 2);
  return true;
}

void CEditDouble::OnStepKey(controls::StepKey key) {
  const bool inch = unitSteps_ && g_pUnits()->IsInch();
  SetValue(controls::KeyStep(key, GetValue(), controls::StepConstantsFor(inch), positive_), decimals_);
}

void CEditDouble::RewriteAfterPaste() { SetValue(GetValue(), 2); }

std::string CEditDouble::ShownValue(double value) const {
  return positive_ ? controls::FormatDecimalsPositive(value, decimals_) : controls::FormatDecimals(value, decimals_);
}

// ---- CEditDoubleUM ---------------------------------------------------------

CEditDoubleUM::CEditDoubleUM(QWidget* parent, int id) : CEditDoubleUM(parent, id, false) {}

CEditDoubleUM::CEditDoubleUM(QWidget* parent, int id, bool positive)
    : ColorEditBase(parent, id, !positive), positive_(positive) {}

double CEditDoubleUM::GetValue(bool raw) const {
  double v = controls::ReadDecimalText(FromQ(text()), separator_);
  if (positive_) v = std::fabs(v);
  return raw ? v : g_pUnits()->LengthFromDisplay(v);
}

void CEditDoubleUM::SetValue(double value, int decimals, bool raw) {
  if (positive_ && !(value > 0)) value = 0;
  setText(ToQ(controls::FormatLengthText(value, decimals, raw, *g_pUnits())));
}

bool CEditDoubleUM::ApplySpinDelta(int delta, double step, double shiftStep, double min, double max) {
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  const controls::SpinOutcome r = controls::SpinStep(GetValue(false), delta, step, shiftStep, shift, min, max);
  if (!r.changed) {
    QApplication::beep();
    return false;
  }
  SetValue(r.value, -1, false);
  return true;
}

void CEditDoubleUM::OnStepKey(controls::StepKey key) {
  // Step the number as shown, so that inch display steps by inch-sized amounts.
  const CUnitsOfMeasure& units = *g_pUnits();
  const double shown =
      controls::KeyStep(key, GetValue(true), controls::StepConstantsFor(units.IsInch()), positive_);
  SetValue(units.LengthFromDisplay(shown), -1, false);
}

void CEditDoubleUM::RewriteAfterPaste() { SetValue(GetValue(false), -1, false); }

std::string CEditDoubleUM::ShownValue(double value) const {
  return controls::FormatLengthText(value, -1, false, *g_pUnits()) + " " + g_pUnits()->LengthUnitAbbrev();
}
