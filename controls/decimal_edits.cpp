/*
 * Filters, steps and range-checks decimal numbers typed into line edits. Keys and pastes pass
 * through ColorEditBase, which drops unfit characters and hands step keys and pasted text to the
 * derived edit for rewriting. CEditDouble holds plain numbers, while CEditDoubleUM converts
 * between the displayed and the internal length unit. TypedRangeCheck remembers the last accepted
 * text and, when editing ends, lets the new one stand or puts the old one back.
 */
#include "controls/decimal_edits.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <cmath>

#include "controls/filter_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/user_interaction.h"
#include "platform/units_of_measure.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace controls {

// For other keys it returns false and leaves key unset, so callers must test the result first.
bool StepKeyOf(int qtKey, StepKey& key) {
  switch (qtKey) {
    case Qt::Key_PageUp: key = StepKey::PageUp; return true;
    case Qt::Key_PageDown: key = StepKey::PageDown; return true;
    case Qt::Key_Up: key = StepKey::Up; return true;
    case Qt::Key_Down: key = StepKey::Down; return true;
    default: return false;
  }
}

TypedRangeCheck::TypedRangeCheck(QLineEdit& edit, std::function<double()> value,
                                 std::function<std::string(double)> shown, std::function<void()> restored)
    : edit_(edit), value_(std::move(value)), shown_(std::move(shown)), restored_(std::move(restored)) {
  edit.installEventFilter(this);
  // Connected in the check's own name: gone with it, before its edit.
  QObject::connect(&edit, &QLineEdit::textChanged, this, [this](const QString& t) {
    // Text that changes while the edit lacks focus was set by the program, not typed, so it counts
    // as accepted.
    if (!edit_.hasFocus()) accepted_ = t;
  });
  QObject::connect(&edit, &QLineEdit::editingFinished, this, [this] { Check(); });
}

bool TypedRangeCheck::eventFilter(QObject* watched, QEvent* event) {
  // Remembers the text the user starts from. During a check the snapshot is held off: focus coming
  // back from the message would otherwise make the disputed text the accepted one. Returning false
  // lets the edit handle the event as usual.
  if (watched == &edit_ && event->type() == QEvent::FocusIn && !checking_) accepted_ = edit_.text();
  return false;
}

// Returns true when the text may stand, which includes no range being set and text that was not
// changed. A value outside the range that the program loaded is therefore not questioned until the
// user alters it.
bool TypedRangeCheck::Check() {
  if (!range_ || checking_ || edit_.text() == accepted_) return true;
  // The message takes the focus: the focus loss it makes is no new typing.
  checking_ = true;
  const double value = value_();
  bool stands = true;
  switch (platform::CheckRange(value, *range_)) {
    case platform::RangeVerdict::Fits: break;
    case platform::RangeVerdict::Refused:
      platform::ShowWarning(RangeRefusalText(shown_(value), shown_(range_->min), shown_(range_->max)));
      stands = false;
      break;
    case platform::RangeVerdict::Unusual:
      stands = platform::Ask(UnusualValueQuestion(shown_(value), shown_(range_->unusualAbove)),
                             platform::Buttons::YesNo, platform::Answer::No) == platform::Answer::Yes;
      break;
  }
  if (stands) {
    // Losing focus leads here twice, once from focusOutEvent and once from editingFinished.
    // Recording the text makes the second call return early, so the user is not asked again.
    accepted_ = edit_.text();
  } else {
    edit_.setText(accepted_);
    // Lets the owner hear that the text went back; ColorEditBase emits editNotify here.
    if (restored_) restored_();
  }
  checking_ = false;
  return stands;
}

void ApplyFieldRanges(QWidget& parent, const std::vector<platform::FieldRange>& ranges) {
  for (const platform::FieldRange& r : ranges) {
    // Uses the name format of SetControlId. A missing control gives null, both casts then fail and
    // the range is skipped.
    QWidget* control = parent.findChild<QWidget*>(QStringLiteral("id%1").arg(r.id));
    if (auto* decimal = dynamic_cast<ColorEditBase*>(control)) decimal->SetAllowedRange(r.range);
    else if (auto* whole = dynamic_cast<CEditInt*>(control)) whole->SetAllowedRange(r.range);
  }
}

ColorEditBase::ColorEditBase(QWidget* parent, int id, bool allowMinus)
    : QLineEdit(parent),
      CColorCtrl(this),
      separator_(DecimalSeparator()),
      allowMinus_(allowMinus),
      rangeCheck_(
          *this, [this] { return CheckedValue(); }, [this](double v) { return ShownValue(v); },
          [this] { emit editNotify(this); }) {
  SetControlId(this, id);
  setAcceptDrops(false);  // a drop would bypass the filters
}

void ColorEditBase::SetRedText(bool on) {
  redText_ = on;
  ApplyColors();
}

// A paste does not pass the key filter, so the text goes in raw and the whole content is filtered
// afterwards. The derived edit then reads the number and writes it back in its own format.
void ColorEditBase::OnPaste() {
  paste();
  setText(ToQ(FilterDecimalPaste(FromQ(text()), separator_, allowMinus_)));
  RewriteAfterPaste();
}

void ColorEditBase::keyPressEvent(QKeyEvent* e) {
  StepKey key;
  // Step keys are tested first because they never reach the line edit: they change the number and
  // do not move the cursor.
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
  // Keys that carry no text, such as Left or Home, edit nothing here and go on without a notice.
  if (typed.isEmpty()) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  const char32_t c = typed.toUcs4().value(0);
  if (AcceptDecimalChar(c, separator_, allowMinus_))
    QLineEdit::keyPressEvent(e);
  else
    e->accept();  // dropped without a sound
  // Sent for a dropped character too, so a listener must not take it as proof of a change.
  emit editNotify(this);
}

void ColorEditBase::focusInEvent(QFocusEvent* e) {
  emit editNotify(this);
  QLineEdit::focusInEvent(e);
}

void ColorEditBase::focusOutEvent(QFocusEvent* e) {
  // Before the page hears of it: a page that writes the value again on focus
  // loss would make the typed value look like its own.
  rangeCheck_.Check();
  emit editNotify(nullptr);
  QLineEdit::focusOutEvent(e);
}

void ColorEditBase::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String("edit-paste")) {
      // The standard action pastes straight into the line edit; it is rewired so that the menu
      // takes the same filtered path as the keyboard.
      QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
      connect(a, &QAction::triggered, this, [this] { OnPaste(); });
    }
  }
  menu->exec(e->globalPos());
  // createStandardContextMenu leaves ownership of the menu to the caller.
  delete menu;
}

void ColorEditBase::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) ApplyColors();
}

}  // namespace controls

// ---- CEditDouble -----------------------------------------------------------

CEditDouble::CEditDouble(QWidget* parent, int id) : CEditDouble(parent, id, false) {}

// A positive edit is one that does not allow the minus sign, hence the negation for the base
// class.
CEditDouble::CEditDouble(QWidget* parent, int id, bool positive)
    : ColorEditBase(parent, id, !positive), positive_(positive) {}

double CEditDouble::GetValue() const { return controls::ReadDecimalText(FromQ(text()), separator_); }

void CEditDouble::SetValue(double value, int decimals) {
  setText(ToQ(positive_ ? controls::FormatDecimalsPositive(value, decimals)
                        : controls::FormatDecimals(value, decimals)));
  // Kept for later key steps and range messages, so they show as many decimals as the last value
  // set.
  decimals_ = decimals;
}

bool CEditDouble::ApplySpinDelta(int delta, double step, double shiftStep, double min, double max) {
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  const controls::SpinOutcome r = controls::SpinStep(GetValue(), delta, step, shiftStep, shift, min, max);
  // When the step changes nothing, the text stays untouched and the caller gets false with a beep.
  if (!r.changed) {
    QApplication::beep();
    return false;
  }
  SetValue(r.value, 2);
  return true;
}

void CEditDouble::OnStepKey(controls::StepKey key) {
  // Inch-sized steps apply only if unitSteps_ is set as well; the number itself is not converted
  // in this class.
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

// With raw the number is returned as displayed, otherwise converted to the internal unit. A
// positive edit drops the sign, so a text of -5 reads as 5.
double CEditDoubleUM::GetValue(bool raw) const {
  double v = controls::ReadDecimalText(FromQ(text()), separator_);
  if (positive_) v = std::fabs(v);
  return raw ? v : g_pUnits()->LengthFromDisplay(v);
}

void CEditDoubleUM::SetValue(double value, int decimals, bool raw) {
  // Unlike reading, writing turns a negative value into 0. The negated test also catches NaN,
  // which is not greater than 0.
  if (positive_ && !(value > 0)) value = 0;
  setText(ToQ(controls::FormatLengthText(value, decimals, raw, *g_pUnits())));
}

bool CEditDoubleUM::ApplySpinDelta(int delta, double step, double shiftStep, double min, double max) {
  const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  // The value is read in the internal unit, so the steps and limits passed in must be in that unit
  // too.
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
  // Converted back to the internal unit because SetValue without raw converts to the display unit
  // again.
  SetValue(units.LengthFromDisplay(shown), -1, false);
}

void CEditDoubleUM::RewriteAfterPaste() { SetValue(GetValue(false), -1, false); }

std::string CEditDoubleUM::ShownValue(double value) const {
  // Formats as the spin and key steps do and adds the unit, so range messages show lengths as the
  // field does.
  return controls::FormatLengthText(value, -1, false, *g_pUnits()) + " " + g_pUnits()->LengthUnitAbbrev();
}
