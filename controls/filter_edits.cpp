/*
 * Line edits that hold integers, speeds, areas or filtered text and refuse unsuitable characters.
 * The shared base sees a key first and asks the derived edit in turn: OnStepKey, then the paste
 * filter, then AcceptChar; what they leave goes to QLineEdit. Values live in the text itself:
 * getters parse it on each call, and the unit edit converts between the display unit and the
 * program's own on the way.
 */
#include "controls/filter_edits.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <cmath>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace controls {

FilterEditBase::FilterEditBase(QWidget* parent, int id) : QLineEdit(parent) {
  SetControlId(this, id);
  setAcceptDrops(false);  // a drop would bypass the character filter
}

// The clipboard text goes in unfiltered, then the derived edit filters the whole text, old and new
// parts alike.
void FilterEditBase::OnPaste() {
  paste();
  FilterAfterPaste();
}

void FilterEditBase::keyPressEvent(QKeyEvent* e) {
  StepKey key;
  // OnStepKey returns false when the edit has no use for the key, which then goes on like any
  // other.
  if (StepKeyOf(e->key(), key) && OnStepKey(key)) {
    e->accept();
    return;
  }
  // This has to come before the character test: Ctrl+V can carry a control character, which the
  // filters let pass, and QLineEdit would then paste without the filter.
  if (HasPasteFilter() && e->matches(QKeySequence::Paste)) {
    OnPaste();
    e->accept();
    return;
  }
  const QString typed = e->text();
  // Keys without text, such as the arrows, skip the test. toUcs4 makes a surrogate pair one code
  // point. A refused key is accepted as an event so that it does not travel on to the parent.
  if (!typed.isEmpty() && !AcceptChar(typed.toUcs4().value(0))) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void FilterEditBase::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  if (HasPasteFilter()) {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == QLatin1String("edit-paste")) {
        // The menu's own connection has to go first, or the text would be pasted twice, once
        // without the filter.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, [this] { OnPaste(); });
      }
    }
  }
  menu->exec(e->globalPos());
  // The caller owns the standard menu; exec returns only after it has closed.
  delete menu;
}

}  // namespace controls

// ---- integers --------------------------------------------------------------

CEditInt::CEditInt(QWidget* parent, int id, bool positive)
    : FilterEditBase(parent, id),
      positive_(positive),
      rangeCheck_(
          *this, [this] { return static_cast<double>(GetLong()); },
          [](double v) { return std::to_string(std::llround(v)); }) {}

int CEditInt::GetValue() const { return platform::text::ParseIntPrefix(FromQ(text())); }
long CEditInt::GetLong() const { return controls::ReadLongText(FromQ(text())); }
void CEditInt::SetValue(int value) { setText(QString::number(value)); }
void CEditInt::SetLong(long value) { setText(QString::number(value)); }

bool CEditInt::AcceptChar(char32_t c) { return controls::AcceptIntChar(c, !positive_); }

bool CEditInt::OnStepKey(controls::StepKey key) {
  SetLong(controls::IntKeyStep(key, GetLong(), positive_));
  return true;
}

void CEditInt::FilterAfterPaste() {
  // Filtering can join digits that were apart ("1a2" leaves "12"); writing the parsed number back
  // then gives the text its normal form.
  setText(ToQ(controls::FilterIntPaste(FromQ(text()), true)));
  SetValue(GetValue());
}

void CEditIntPos::SetValue(int value) { setText(ToQ(controls::FormatIntPositive(value))); }

void CEditIntPos::FilterAfterPaste() {
  // Minus signs are dropped here, so a pasted "-5" becomes 5 and not 0.
  setText(ToQ(controls::FilterIntPaste(FromQ(text()), false)));
  SetValue(GetValue());
}

// ---- speed and area --------------------------------------------------------

CUnitValueEdit::CUnitValueEdit(QWidget* parent, int id, Quantity quantity)
    : FilterEditBase(parent, id), quantity_(quantity), separator_(controls::DecimalSeparator()) {}

double CUnitValueEdit::GetValue() const {
  // The sign is dropped, so a minus that got into the text does not make the value negative. The
  // number is in the display unit until the conversion below.
  const double shown = std::fabs(controls::ReadDecimalText(FromQ(text()), separator_));
  const CUnitsOfMeasure& u = *g_pUnits();
  return quantity_ == Quantity::Speed ? u.SpeedFromDisplay(shown) : u.AreaFromDisplay(shown);
}

void CUnitValueEdit::SetValue(double value, int decimals) {
  value = std::fabs(value);
  const CUnitsOfMeasure& u = *g_pUnits();
  const bool speed = quantity_ == Quantity::Speed;
  if (decimals < 0)
    setText(ToQ(speed ? u.FormatSpeed(value) : u.FormatArea(value)));
  else
    setText(ToQ(controls::FormatDecimals(speed ? u.SpeedToDisplay(value) : u.AreaToDisplay(value), decimals)));
}

bool CUnitValueEdit::AcceptChar(char32_t c) { return controls::AcceptDecimalChar(c, separator_, false); }

bool CUnitValueEdit::OnStepKey(controls::StepKey key) {
  // The step applies to the value in the program's own unit, and SetValue converts the result for
  // display; -1 asks for the unit's own precision.
  SetValue(controls::KeyStep(key, GetValue(), controls::StepConstantsFor(false), false), -1);
  return true;
}

// ---- character filters -----------------------------------------------------

bool CEditFileName::AcceptChar(char32_t c) {
  if (controls::FileNameCharAllowed(c)) return true;
  // Unlike the number edits, which refuse silently, this one beeps.
  QApplication::beep();
  return false;
}

bool CEditName::AcceptChar(char32_t c) {
  if (controls::NameCharAllowed(c)) return true;
  QApplication::beep();
  return false;
}

void CEditCharSet::SetForbiddenChars(const std::string& chars) {
  filter_.forbidden = chars;
  // Only one set is in force at a time, and the text already there is cut to the new rule at once.
  filter_.allowed.clear();
  setText(ToQ(controls::RemoveChars(FromQ(text()), chars)));
}

void CEditCharSet::SetAllowedChars(const std::string& chars) {
  filter_.allowed = chars;
  // Without this clearing, an earlier forbidden set would still win in Accepts and the allowed one
  // would have no effect.
  filter_.forbidden.clear();
  setText(ToQ(controls::KeepChars(FromQ(text()), chars)));
}

bool CEditCharSet::AcceptChar(char32_t c) {
  if (filter_.Accepts(c)) return true;
  QApplication::beep();
  return false;
}
