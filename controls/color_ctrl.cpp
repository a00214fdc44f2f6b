/*
 * Tints a control's background by kind and makes its text red or black by writing a palette onto
 * the widget. A new kind and a change of the enabled state both end in ApplyColors, which chooses
 * between the tinted and the platform palette. The combo box adds focus notices, and SetControlId
 * gives controls the names by which they are found.
 */
#include "controls/color_ctrl.h"

#include <QApplication>
#include <QEvent>

#include "controls/edit_rules.h"

namespace {
QColor ToColor(controls::Rgb c) { return QColor(c.r, c.g, c.b); }
}  // namespace

QBrush CColorCtrl::SetColorKind(int kind) {
  colorKind_ = kind;
  brush_ = QBrush(ToColor(controls::ColorKindColor(kind)));
  ApplyColors();
  return brush_;
}

QBrush CColorCtrl::CtlColor(QPalette& palette) const {
  const QColor back = ToColor(controls::ColorKindColor(colorKind_));
  const QColor fore = ToColor(redText_ ? controls::kRedText : controls::kBlackText);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, back);
    palette.setColor(group, QPalette::Window, back);
    palette.setColor(group, QPalette::Button, back);
    palette.setColor(group, QPalette::Text, fore);
    palette.setColor(group, QPalette::WindowText, fore);
    palette.setColor(group, QPalette::ButtonText, fore);
  }
  // brush_ has no style until SetColorKind has run; the kind's colour stands in until then.
  return brush_.style() == Qt::NoBrush ? QBrush(back) : brush_;
}

void CColorCtrl::ApplyColors() {
  if (!self_) return;
  if (colorKind_ != 0 && self_->isEnabled()) {
    // Starts from the application's palette, not the widget's own, so nothing of an earlier tint
    // remains.
    QPalette p = QApplication::palette(self_);
    CtlColor(p);
    self_->setPalette(p);
  } else {
    self_->setPalette(QPalette());  // back to the platform's colours
  }
  self_->update();
}

CComboBoxColor::CComboBoxColor(QWidget* parent, int id) : QComboBox(parent), CColorCtrl(this) {
  controls::SetControlId(this, id);
}

void CComboBoxColor::focusInEvent(QFocusEvent* e) {
  emit editNotify(this);
  QComboBox::focusInEvent(e);
}

void CComboBoxColor::focusOutEvent(QFocusEvent* e) {
  emit editNotify(nullptr);
  QComboBox::focusOutEvent(e);
}

void CComboBoxColor::changeEvent(QEvent* e) {
  QComboBox::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) ApplyColors();
}

namespace controls {
void SetControlId(QWidget* w, int id) {
  // An id of 0 leaves the object name as it was; 2084 gives "id2084".
  if (id != 0) w->setObjectName(QStringLiteral("id%1").arg(id));
}
}  // namespace controls
