#pragma once
// The command aliases list: one row per command with its alias and its
// description; only the alias cell can be edited, aliases are upper case,
// and accepted aliases go straight into the command line's alias maps.

#include "controls/alias_list_rules.h"
#include "controls/report_list.h"

class AliasList : public ReportList {
  Q_OBJECT
 public:
  explicit AliasList(QWidget* parent = nullptr, int id = 0);

  // Not owned; both must outlive the list.
  void SetCommandData(const controls::AliasCommandSource* source, controls::CommandAliasMaps* maps);
  // Grid lines, editing and the three columns.
  void SetColumnHeader();
  void Fill(int group);

  bool StartEdit(int row, int column) override;
  bool EndEdit(bool commit) override;

 private:
  const controls::AliasCommandSource* source_ = nullptr;
  controls::CommandAliasMaps* maps_ = nullptr;
  int aliasRow_ = -1;
  bool editingAlias_ = false;
};
