#pragma once
// Rules of the command alias list: which commands are listed for a group,
// and how an alias typed into the list is checked and stored in the two
// alias maps of the command line.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

// The command line's tables as the alias list reads them.
class AliasCommandSource {
 public:
  virtual ~AliasCommandSource() = default;
  virtual int GetCount() const = 0;
  virtual std::string GetName(int index) const = 0;
  virtual std::string GetDescription(int index) const = 0;
  virtual int GetGroup(int index) const = 0;
  // Exact, case-sensitive match; -1 when none.
  virtual int FindByName(std::string_view name) const = 0;
  // User script commands.
  virtual int GetScriptCount() const = 0;
  virtual bool GetScriptEntry(int index, std::string* name, std::string* menuName) const = 0;
};

// The alias store: alias to command name, and command name to alias.
struct CommandAliasMaps {
  std::map<std::string, std::string> aliasToCommand;
  std::map<std::string, std::string> commandToAlias;
};

// A plain table, for tests and simple owners.
class SimpleCommandSource final : public AliasCommandSource {
 public:
  struct Command {
    std::string name, description;
    int group = 1;
  };
  struct Script {
    std::string name, menuName;
  };
  std::vector<Command> commands;
  std::vector<Script> scripts;

  int GetCount() const override { return static_cast<int>(commands.size()); }
  std::string GetName(int i) const override { return commands[i].name; }
  std::string GetDescription(int i) const override { return commands[i].description; }
  int GetGroup(int i) const override { return commands[i].group; }
  int FindByName(std::string_view name) const override;
  int GetScriptCount() const override { return static_cast<int>(scripts.size()); }
  bool GetScriptEntry(int i, std::string* name, std::string* menuName) const override;
};

struct AliasRow {
  std::string command, alias, description;
  friend bool operator==(const AliasRow&, const AliasRow&) = default;
};

// Rows for a group, top to bottom before sorting (each row is inserted at the
// top). Group 0: script commands only; negative: every command, then the
// script commands; positive: the commands of that group. Commands whose name
// holds a blank are never listed.
std::vector<AliasRow> BuildAliasRows(const AliasCommandSource& source, const CommandAliasMaps& maps, int group);

// Trimmed and upper case.
std::string NormaliseAlias(std::string_view typed);

struct AliasEditResult {
  std::string text;       // the normalised text
  bool changed = false;   // committed and different from the cell
  bool refused = false;   // clashes with a command or another command's alias
  bool stored = false;    // the maps (and the cell) take the new text
};
// Checks the typed alias for command (the row's command, whose alias shows
// as cellText) and, when it is committed, changed and not refused, moves the
// alias in both maps. A clash is reported to the user with an error message,
// also when the edit is not committed.
AliasEditResult FinishAliasEdit(std::string_view typed, bool commit, const std::string& cellText,
                                const std::string& command, const AliasCommandSource& source,
                                CommandAliasMaps& maps);

}  // namespace controls
