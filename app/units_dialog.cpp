/*
 * Lets the user pick millimetres or inches through two radio buttons preset from the shared units
 * object. The choice stays in the widgets until OK is pressed; Cancel closes the dialog without
 * touching that object.
 */
#include "app/units_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/button_texts.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

// Keeps a reference to `units`, so the caller's object must outlive the dialog.
CUnitsOfMeasureDialog::CUnitsOfMeasureDialog(CUnitsOfMeasure& units, QWidget* parent)
    : ContextDialog(kDialogId, parent), units_(units) {
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kAppSelectTheUnitOfMeasurementFor)));
  millimetres_ = new QRadioButton(QString::fromStdString(platform::LoadText(platform::text_id::kAppMillimeters)), this);
  millimetres_->setObjectName(QStringLiteral("id%1").arg(kMillimetresId));
  inches_ = new QRadioButton(QString::fromStdString(platform::LoadText(platform::text_id::kAppInches)), this);
  inches_->setObjectName(QStringLiteral("id%1").arg(kInchesId));
  (units_.IsInch() ? inches_ : millimetres_)->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  platform::qt::UseProgramButtonTexts(*buttons);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("id2"));
  QPushButton* help = buttons->button(QDialogButtonBox::Help);
  help->setObjectName(QStringLiteral("id9"));
  // Help has neither the accept nor the reject role, so clicking it leaves the dialog open.
  connect(help, &QPushButton::clicked, this, &ContextDialog::OnHelpButton);
  // `accept` is virtual, so this pointer to the base method still reaches the override below,
  // which stores the choice.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(millimetres_);
  layout->addWidget(inches_);
  layout->addWidget(buttons);
  OnInitDialog();
}

void CUnitsOfMeasureDialog::accept() {
  // Code 1 means inches, 0 millimetres; it must be set before `Save`.
  units_.SetCode(inches_->isChecked() ? 1 : 0);
  units_.Save();
  QDialog::accept();
}
