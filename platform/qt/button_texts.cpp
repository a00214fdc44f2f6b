/*
 * Looks up each of five standard buttons in the box and replaces its caption with the program's
 * text, converted from UTF-8.
 */
#include "platform/qt/button_texts.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace platform::qt {

void UseProgramButtonTexts(QDialogButtonBox& box) {
  struct StandardCaption {
    QDialogButtonBox::StandardButton button;
    int textId;
  };
  static const StandardCaption kStandardCaptions[] = {
      {QDialogButtonBox::Ok, platform::text_id::kOkButton},
      {QDialogButtonBox::Cancel, platform::text_id::kCancelButtonMnemonic},
      {QDialogButtonBox::Help, platform::text_id::kHelpButton},
      {QDialogButtonBox::Close, platform::text_id::kCloseButton},
      {QDialogButtonBox::Apply, platform::text_id::kApplyButton},
  };
  // button() returns null for a standard button the box was not given, so the table may list more
  // than a box holds.
  for (const StandardCaption& c : kStandardCaptions)
    if (QPushButton* b = box.button(c.button)) b->setText(ToQ(platform::LoadText(c.textId)));
}

}  // namespace platform::qt
