/*
 * Builds a modal-style form over a private copy of four settings and hands them back through that
 * copy. The constructor fills the controls from the copy, limiting what they can show, and
 * accept() is the one place that writes the controls back. After a cancel, Values() therefore
 * still returns exactly what the caller passed in.
 */
#include "cam/ui/nesting_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "controls/option_fillers.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace cam_ui {

namespace {
QString NestingText(int id) { return platform::qt::ToQ(platform::LoadText(id)); }
}  // namespace

CDialNestingSettings::CDialNestingSettings(const NestingSettingsValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
  namespace tid = platform::text_id;
  controls::SetControlId(this, kDialogId);
  setWindowTitle(NestingText(tid::kCamNestingCaption));
  // The fillers below are passed the dialog and a control id, not the combo itself, so each combo
  // gets its id first.
  precision_ = new QComboBox(this);
  controls::SetControlId(precision_, kPrecision);
  side_ = new QComboBox(this);
  controls::SetControlId(side_, kSide);
  FillQualityCombo(this, kPrecision);
  FillSideCombo(this, kSide);
  turn_ = new QCheckBox(NestingText(tid::kCamAllowTurn), this);
  controls::SetControlId(turn_, kTurn);
  insideHoles_ = new QCheckBox(NestingText(tid::kCamPartsInHoles), this);
  controls::SetControlId(insideHoles_, kInsideHoles);
  // Selected only after filling, since an empty combo has no row to select. A stored 7 shows as
  // row 3 and a stored -2 as row 0; values_ itself keeps the stored number until accept().
  precision_->setCurrentIndex(std::clamp(values_.precision, 0, 3));
  side_->setCurrentIndex(std::clamp(values_.side, 0, 3));
  // Any nonzero value shows as checked, and accept() brings it back as 1.
  turn_->setChecked(values_.allowTurn != 0);
  insideHoles_->setChecked(values_.partsInsideHoles != 0);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(NestingText(tid::kCamPlacementPrecision), this), 0, 0);
  grid->addWidget(precision_, 0, 1);
  grid->addWidget(new QLabel(NestingText(tid::kCamDisposeAt), this), 1, 0);
  grid->addWidget(side_, 1, 1);
  grid->addWidget(new QLabel(NestingText(tid::kCamOfTheSheet), this), 1, 2);
  grid->addWidget(turn_, 2, 0, 1, 3);
  grid->addWidget(insideHoles_, 3, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*buttons);
  controls::SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  controls::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  QPushButton* help = buttons->addButton(NestingText(tid::kCamDialogHelp), QDialogButtonBox::HelpRole);
  controls::SetControlId(help, 9);
  // QDialog::accept is virtual, so this connection runs the override below and the controls are
  // read before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  controls::help::InstallDialogHelp(this, kDialogId);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

void CDialNestingSettings::accept() {
  // A combo without a selection reports -1, which is stored as 0.
  values_.precision = std::max(precision_->currentIndex(), 0);
  values_.side = std::max(side_->currentIndex(), 0);
  values_.allowTurn = turn_->isChecked() ? 1 : 0;
  values_.partsInsideHoles = insideHoles_->isChecked() ? 1 : 0;
  // Called last because it closes the dialog and emits accepted(), and whoever reacts to that must
  // find values_ already updated.
  QDialog::accept();
}

}  // namespace cam_ui
