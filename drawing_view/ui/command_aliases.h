#pragma once
// The command aliases of the CAD and CAM command lines: words the command
// line replaces by a command name. The aliases manager edits the same maps
// through the alias list of the controls.

#include <string>
#include <string_view>

#include "controls/alias_list_rules.h"

class CommandTable;
class UserScriptCommands;

class CommandAliases {
 public:
  virtual ~CommandAliases() = default;

  // Reads folder + "Ormalt.als"; 1 when it was read, 0 when it cannot be
  // opened (no message). The aliases read are in force in the command lines
  // until the manager changes them.
  int Load(const std::string& folder, const UserScriptCommands& scripts);

  // The command a typed word stands for; the word itself when it is no
  // alias, or is two characters or less while a command runs.
  std::string Lookup(const std::string& word, bool commandRunning) const;

  controls::CommandAliasMaps& Maps() { return maps_; }
  const controls::CommandAliasMaps& Maps() const { return maps_; }
  void RemoveAll();

 private:
  controls::CommandAliasMaps maps_;
};

CommandAliases& TheCommandAliases();

// The command table and the user script commands as the alias list reads
// them; both must outlive it.
class CadAliasCommandSource final : public controls::AliasCommandSource {
 public:
  CadAliasCommandSource(const CommandTable& table, const UserScriptCommands& scripts)
      : table_(table), scripts_(scripts) {}

  int GetCount() const override;
  std::string GetName(int index) const override;
  std::string GetDescription(int index) const override;
  int GetGroup(int index) const override;
  int FindByName(std::string_view name) const override;
  int GetScriptCount() const override;
  bool GetScriptEntry(int index, std::string* name, std::string* menuName) const override;

 private:
  const CommandTable& table_;
  const UserScriptCommands& scripts_;
};
