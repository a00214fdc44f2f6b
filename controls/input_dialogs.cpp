#include "controls/input_dialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace controls {

using platform::qt::ToQ;

InputPromptBase::InputPromptBase(QWidget* parent, int templateId, int titleTextId, QWidget* edit)
    : QDialog(parent), answer_(edit) {
  SetControlId(this, templateId);
  setWindowTitle(ToQ(platform::LoadText(titleTextId)));
  auto* layout = new QVBoxLayout(this);
  question_ = new QLabel(this);
  SetControlId(question_, kQuestionId);
  question_->setWordWrap(true);
  layout->addWidget(question_);
  auto* row = new QHBoxLayout;
  SetControlId(edit, kEditId);
  row->addWidget(edit);
  unit_ = new QLabel(this);
  SetControlId(unit_, kUnitId);
  row->addWidget(unit_, 1);
  layout->addLayout(row);
  second_ = new QLabel(this);
  SetControlId(second_, kSecondLineId);
  second_->setWordWrap(true);
  layout->addWidget(second_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kOkButton)), this);
  SetControlId(ok, 1);
  ok->setDefault(true);
  cancel_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCancelButtonMnemonic)), this);
  SetControlId(cancel_, 2);
  auto* help = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kHelpButton)), this);
  SetControlId(help, 9);
  for (QPushButton* b : {ok, cancel_, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  controls::help::InstallDialogHelp(this, templateId);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void InputPromptBase::SetTexts(std::string question, std::string unit, std::string secondLine) {
  Message1 = std::move(question);
  MessageUnit = std::move(unit);
  Message2 = std::move(secondLine);
}

void InputPromptBase::Prepare() {
  question_->setText(ToQ(Message1));
  unit_->setText(ToQ(MessageUnit));
  second_->setText(ToQ(Message2));
  cancel_->setVisible(CancelAllowed);
  ShowAnswer();
}

int InputPromptBase::exec() {
  Prepare();
  return QDialog::exec();
}

void InputPromptBase::reject() {
  // Escape and Cancel both end here; without leave to cancel only OK closes.
  if (CancelAllowed) QDialog::reject();
}

void InputPromptBase::closeEvent(QCloseEvent* e) {
  if (CancelAllowed)
    QDialog::closeEvent(e);
  else
    e->ignore();
}

}  // namespace controls

CDialInputValue::CDialInputValue(QWidget* parent)
    : InputPromptBase(parent, kTemplateId, platform::text_id::kInputValueTitle, new CEditDouble(nullptr)),
      edit_(static_cast<CEditDouble*>(AnswerWidget())) {
  edit_->setFixedWidth(90);
}

void CDialInputValue::ShowAnswer() {
  edit_->SetValue(Value, Decimals);
  edit_->selectAll();
  edit_->setFocus();
}

void CDialInputValue::accept() {
  Value = edit_->GetValue();
  QDialog::accept();
}

CDialInputName::CDialInputName(QWidget* parent)
    : InputPromptBase(parent, kTemplateId, platform::text_id::kInputNameTitle, new QLineEdit(nullptr)),
      edit_(static_cast<QLineEdit*>(AnswerWidget())) {
  edit_->setMinimumWidth(200);
}

void CDialInputName::ShowAnswer() {
  edit_->setText(platform::qt::ToQ(Name));
  edit_->selectAll();
  edit_->setFocus();
}

void CDialInputName::accept() {
  Name = platform::qt::FromQ(edit_->text());
  QDialog::accept();
}
