/*
 * Shows the aliases of a command group as list rows and passes each finished edit to
 * controls::FinishAliasEdit, which decides whether the maps take it. SetCommandData has to run
 * before Fill: while either pointer is null, Fill only empties the list. An edit runs from
 * StartEdit to EndEdit, and cellChanged goes out only for an alias that was stored.
 */
#include "controls/alias_list.h"

#include <QValidator>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// Shows every letter typed as a capital.
class UpperCaseValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // Rewrites the text in place and accepts any input, so no keystroke is refused here; clashes are
  // checked when the edit ends.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

AliasList::AliasList(QWidget* parent, int id) : ReportList(parent, id) {}

void AliasList::SetCommandData(const controls::AliasCommandSource* source, controls::CommandAliasMaps* maps) {
  source_ = source;
  maps_ = maps;
}

void AliasList::SetColumnHeader() {
  SetGridLines(true);
  SetEditable(true);
  const std::string spec =
      platform::text::StrFormat("%s,150;%s,150;%s,350;", platform::LoadText(platform::text_id::kCommandColumn).c_str(),
                                platform::LoadText(platform::text_id::kAliasColumn).c_str(),
                                platform::LoadText(platform::text_id::kDescriptionColumn).c_str());
  ReportList::SetColumnHeader(spec);
}

void AliasList::Fill(int group) {
  // Read before DeleteAllItems, which takes the selected rows away.
  const std::vector<int> selected = SelectedRows();
  const int remembered = selected.empty() ? -1 : selected.front();
  DeleteAllItems();
  if (source_ && maps_) {
    const std::vector<controls::AliasRow> rows = controls::BuildAliasRows(*source_, *maps_, group);
    for (size_t i = 0; i < rows.size(); ++i) {
      const int row = InsertItem(static_cast<int>(i), rows[i].command);
      SetItemText(row, 1, rows[i].alias);
      SetItemText(row, 2, rows[i].description);
    }
  }
  if (remembered >= 0 && remembered < GetItemCount()) SelectRow(remembered, true);
  SortItems(0, true);
}

bool AliasList::StartEdit(int row, int column) {
  if (column != 1 || row < 0 || row >= GetItemCount()) return false;
  aliasRow_ = row;
  editingAlias_ = true;
  const bool started = ReportList::StartEdit(row, column);
  // A line edit does not own its validator, so the edit control is made its parent and deletes it.
  if (started && GetEditControl() && !GetEditControl()->validator())
    GetEditControl()->setValidator(new UpperCaseValidator(GetEditControl()));
  return started;
}

bool AliasList::EndEdit(bool commit) {
  if (!IsEditing()) return false;
  const int row = GetEditRow(), column = GetEditColumn();
  // The typed text and the cell's old alias are both needed for the check, so they are read before
  // CloseEditor.
  const std::string typed = FromQ(GetEditControl()->text());
  const std::string cell = GetItemText(row, column);
  bool changed = false;
  bool stored = false;
  if (source_ && maps_) {
    const controls::AliasEditResult r =
        controls::FinishAliasEdit(typed, commit, cell, GetItemText(row, 0), *source_, *maps_);
    changed = r.changed;
    stored = r.stored;
    if (stored) StoreCellText(row, column, r.text);
  }
  CloseEditor();
  aliasRow_ = -1;
  editingAlias_ = false;
  // Sent after the editor is closed and the edit state reset, so a slot finds the edit finished.
  if (stored) emit cellChanged(row, column);
  return changed;
}
