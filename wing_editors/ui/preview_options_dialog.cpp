/*
 * Builds one check box per entry of PreviewOptionBoxes() and edits the caller's PreviewOptionFlags
 * through a reference, so the flags must outlive the dialog. boxes_ keeps the order of that table,
 * and the shared index ties a box to its flag when the dialog is filled, searched by id and read
 * back. OK writes the boxes into the flags and closes only if the result is accepted; the copy
 * taken in the constructor lets reject() put the old values back.
 */
#include "wing_editors/ui/preview_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

using wing_editors::PreviewOptionBoxes;

CDialPreviewOptions::CDialPreviewOptions(PreviewOptionFlags& flags, QWidget* parent)
    : QDialog(parent), flags_(flags), opened_(flags) {
  LogTrace("CDialPreviewOptions::OnInitDialog()");
  setObjectName(QStringLiteral("id%1").arg(kDialogId));
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kPreviewCustomization)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kSelectTheElementsToBeDisplayed)), this));
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const wing_editors::PreviewOptionBox& b = PreviewOptionBoxes()[i];
    auto* box = new QCheckBox(platform::qt::ToQ(platform::LoadText(b.text)), this);
    box->setObjectName(QStringLiteral("id%1").arg(b.id));
    // The flag has three states: -1 gives a disabled, unchecked box, 1 a checked one, and another
    // value such as 0 an enabled, unchecked one.
    const int32_t flag = flags_.*b.flag;
    box->setEnabled(flag != -1);
    box->setChecked(flag == 1);
    layout->addWidget(box);
    boxes_[i] = box;
  }
  layout->addWidget(
      new QLabel(platform::qt::ToQ(platform::LoadText(platform::text_id::kGrayedItemsAreNotAvailableIn)), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  platform::qt::UseProgramButtonTexts(*buttons);
  buttons->button(QDialogButtonBox::Help)->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)));
  controls::SetControlId(buttons->button(QDialogButtonBox::Help), 9);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDialPreviewOptions::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDialPreviewOptions::reject);
}

QCheckBox* CDialPreviewOptions::Box(int id) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (PreviewOptionBoxes()[i].id == id) return boxes_[i];
  return nullptr;
}

void CDialPreviewOptions::accept() {
  std::array<bool, wing_editors::kPreviewOptionCount> checked{};
  // A disabled box goes in as false: the constructor left it unchecked and the user cannot tick
  // it.
  for (std::size_t i = 0; i < boxes_.size(); ++i) checked[i] = boxes_[i]->isChecked();
  if (!wing_editors::ReadPreviewOptions(flags_, checked)) {
    platform::MessageRequest m;
    m.kind = platform::MessageKind::Information;
    m.text = platform::LoadText(platform::text_id::kNoPreviewElementSelected);
    platform::UI().ShowMessage(m);
    // Returning without QDialog::accept() keeps the dialog open with the user's ticks, so the
    // choice can be corrected.
    return;
  }
  QDialog::accept();
}

// Escape and the window's close button end here too, through QDialog, so they restore the flags
// like the Cancel button.
void CDialPreviewOptions::reject() {
  // A refused OK has already read the boxes: Cancel undoes that too.
  flags_ = opened_;
  QDialog::reject();
}
