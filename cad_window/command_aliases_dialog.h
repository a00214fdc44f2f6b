#pragma once
// The "Command Aliases manager" dialog: every command with its alias,
// filtered by category, aliases typed in place into the program's maps.

#include "app/context_dialog.h"
#include "drawing_view/ui/command_aliases.h"

class AliasList;
class CommandTable;
class QComboBox;
class UserScriptCommands;

class CommandAliasesDialog : public ContextDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 349;
  static constexpr int kFilterId = 1769;
  static constexpr int kListId = 1000;
  static constexpr int kRemoveAllId = 1770;

  // The tables and the aliases must outlive the dialog.
  CommandAliasesDialog(CommandAliases& aliases, const CommandTable& table, const UserScriptCommands& scripts,
                       QWidget* parent = nullptr);

  void accept() override;
  void OnRemoveAll();

 private:
  void FillFilter();
  void FillList();

  CommandAliases& aliases_;
  const CommandTable& table_;
  CadAliasCommandSource source_;
  QComboBox* filter_;
  AliasList* list_;
};
