/*
 * Shows an editable combo box as a frameless dialog and keeps the chosen or typed text in text_.
 * Prepare fills and places it before exec runs the dialog. Picking an item, pressing Return and
 * closing the list all end in accept, which reads the text back from the combo.
 */
#include "controls/combo_popup_dialog.h"

#include <QLineEdit>
#include <QTimer>

#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace controls {
void PopupCombo::hidePopup() {
  QComboBox::hidePopup();
  emit listClosed();
}
}  // namespace controls

ComboPopupDialog::ComboPopupDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), combo_(new controls::PopupCombo(this)) {
  controls::SetControlId(combo_, kComboId);
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setGeometry(0, 0, 185, 24);
  connect(combo_, qOverload<int>(&QComboBox::activated), this, &ComboPopupDialog::OnActivated);
  connect(combo_, &controls::PopupCombo::listClosed, this, &ComboPopupDialog::OnListClosed);
  connect(combo_->lineEdit(), &QLineEdit::returnPressed, this, &ComboPopupDialog::accept);
}

void ComboPopupDialog::Prepare() {
  combo_->clear();
  combo_->setEditText(ToQ(text_));
  if (placement_.isValid()) {
    setGeometry(placement_);
    // The combo is 2 pixels lower than the dialog but at least 1 high: a height of 24 gives 22.
    combo_->setGeometry(0, 0, placement_.width(), std::max(placement_.height() - 2, 1));
  }
  if (choices_) {
    QStringList items;
    for (const std::string& c : *choices_) items << ToQ(c);
    items.sort();  // the list is kept sorted
    combo_->addItems(items);
    // Filling an empty combo selects its first item and overwrites the edit text, so the selection
    // is removed and the text set again.
    combo_->setCurrentIndex(-1);
    combo_->setEditText(ToQ(text_));
    combo_->setFocus(Qt::PopupFocusReason);
  }
  prepared_ = true;
}

int ComboPopupDialog::exec() {
  Prepare();
  return QDialog::exec();
}

void ComboPopupDialog::OnActivated(int index) {
  if (index < 0) return;
  confirmed_ = true;
  text_ = FromQ(combo_->itemText(index));
  // accept reads the combo's text, so the choice must be there first.
  combo_->setEditText(combo_->itemText(index));
  accept();
}

void ComboPopupDialog::OnListClosed() {
  // A confirmed choice arrives through activated() just after the list closes.
  QTimer::singleShot(0, this, [this] {
    // Closing the list without a choice accepts the text in the field.
    if (isVisible() && !confirmed_) accept();
  });
}

void ComboPopupDialog::accept() {
  text_ = FromQ(combo_->currentText());
  QDialog::accept();
}
