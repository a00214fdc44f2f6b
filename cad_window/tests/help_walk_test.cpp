// The command aliases' and the attribute values' Help open their shipped
// pages with their captions, and every control they show has a popup text.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "app/tests/context_help_walk.h"
#include "cad_window/block_attributes_dialog.h"
#include "cad_window/command_aliases_dialog.h"
#include "controls/alias_list.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/command_table.h"
#include "drawing_view/user_scripts.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

// Walks the context help of the aliases dialog and of the attribute values dialog, each built
// directly on data made here. The aliases dialog starts from default tables. The attribute dialog
// reads its rows through a model made from a list of entities, which first holds one attribute of
// each value type and is then extended to reach a second page.
TEST(CadHelpWalk, TheAliasesAndAttributeDialogsOpenTheirPagesAndEveryControlHasAPopup) {
  platform::testing::RecordingUserInteraction ui;
  UserScriptCommands scripts;
  CommandTable table;
  CommandAliases aliases;
  CommandAliasesDialog aliasesDialog(aliases, table, scripts);
  app_testing::ExpectContextHelpWalk(aliasesDialog);

  CQvxCurves list;
  for (int type : {cad_window::kAttributeText, cad_window::kAttributeInteger, cad_window::kAttributeReal,
                   cad_window::kAttributeDate}) {
    CQvxCurve& e = *list.GetAt(list.AddNew());
    e.SetKind(drawing::kKindAttribute);
    auto data = std::make_unique<CAttributeData>();
    data->prompt = "Value";
    data->valueType = static_cast<int16_t>(type);
    e.SetPayload(std::move(data));
  }
  // A fixed date keeps the run independent of the day it is made on.
  cad_window::AttributeValuesModel model("Door", list, CalendarDate{2026, 12, 17}, '.');
  cad_window::CDialAttributeValues attributes(model);
  app_testing::ExpectContextHelpWalk(attributes);

  // More than ten attributes page through ten at a time.
  for (int i = 0; i < 8; ++i) {
    // Eight more on top of the four make 12, so the second page has two attributes.
    CQvxCurve& e = *list.GetAt(list.AddNew());
    e.SetKind(drawing::kKindAttribute);
    auto data = std::make_unique<CAttributeData>();
    data->prompt = "More";
    e.SetPayload(std::move(data));
  }
  // A new model and dialog are made for the longer list; the first pair was built when it held
  // four.
  cad_window::AttributeValuesModel paged("Door", list, CalendarDate{2026, 12, 17}, '.');
  cad_window::CDialAttributeValues pagedAttributes(paged);
  app_testing::ExpectContextHelpWalk(pagedAttributes);
}

}  // namespace
