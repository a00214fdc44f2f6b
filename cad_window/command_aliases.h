#pragma once
// The command aliases of the CAD and CAM command lines: words the command
// line replaces by a command name. The manager dialog edits them in place;
// the operations it needs are here, free of any widget.

#include <map>
#include <string>
#include <vector>

class CommandTable;
class UserScriptCommands;

class CommandAliases {
 public:
  virtual ~CommandAliases() = default;

  // Reads folder + "Ormalt.als"; 1 when it was read, 0 when it cannot be
  // opened (no message). The aliases read are not kept: the command lines
  // run without aliases until the manager sets some.
  int Load(const std::string& folder, const UserScriptCommands& scripts);

  // The command a typed word stands for; the word itself when it is no
  // alias, or is two characters or less while a command runs.
  std::string Lookup(const std::string& word, bool commandRunning) const;

  const std::map<std::string, std::string>& AliasMap() const { return aliasToCommand_; }
  const std::map<std::string, std::string>& CommandMap() const { return commandToAlias_; }
  // The alias of a command; empty when it has none.
  std::string AliasOf(const std::string& command) const;

  // A row of the manager's list.
  struct Row {
    std::string command, alias, description;
  };
  // filter: -1 all, 0 the user script commands, else a category number.
  std::vector<Row> Rows(int filter, const CommandTable& table, const UserScriptCommands& scripts) const;

  // An alias typed for command in place of oldAlias (trimmed and upper-cased
  // first). Accepted changes the maps; refused leaves them as they were.
  enum class EditResult { Unchanged, Accepted, IsCommandName, UsedByOther };
  struct Edit {
    EditResult result = EditResult::Unchanged;
    std::string alias;         // the text the cell shows when accepted
    std::string otherCommand;  // for UsedByOther
  };
  Edit EditAlias(const std::string& command, const std::string& oldAlias, const std::string& typed,
                 const CommandTable& table);
  // The error box text of a refused edit; empty otherwise.
  static std::string RefusalText(const Edit& edit);

  void RemoveAll();

 private:
  std::map<std::string, std::string> aliasToCommand_;
  std::map<std::string, std::string> commandToAlias_;
};

CommandAliases& TheCommandAliases();
