#pragma once
// Small pieces the foam cutting dialogs and wizard pages share: a text of
// the string table, the OK, Cancel and Help buttons of a dialog.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

#include "controls/color_ctrl.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace foam_ui {

inline QString Text(int id) { return platform::qt::ToQ(platform::LoadText(id)); }

// Help opens the topic of the dialog's own id (its object name "id215").
inline QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  platform::qt::UseProgramButtonTexts(*buttons);
  controls::SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  controls::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  controls::SetControlId(buttons->addButton(Text(platform::text_id::kHelpButton), QDialogButtonBox::HelpRole), 9);
  controls::help::InstallDialogHelp(dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace foam_ui
