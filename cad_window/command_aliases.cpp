/*
 * Keeps aliases in two maps that mirror each other, so the command line can go from alias to
 * command and the manager's list from command to alias by key. EditAlias checks a new alias
 * against the command table and the other aliases before it changes both maps together. Rows joins
 * the command table and the user scripts with their aliases for display.
 */
#include "cad_window/command_aliases.h"

#include "cad_window/command_table.h"
#include "cad_window/startup_table_file.h"
#include "cad_window/user_scripts.h"
#include "platform/csv_record.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

int CommandAliases::Load(const std::string& folder, const UserScriptCommands& scripts) {
  RemoveAll();
  const TableFileResult result =
      ReadTableFile(folder + "Ormalt.als", OpenFailureReport::Never, [&](std::string& record, CCsvRecord& parser) {
        std::string command, alias;
        if (!parser.NextString(record, command) || !parser.NextString(record, alias)) return;
        if (command.empty() || alias.empty()) return;
        // A name starting with M_ must already be among the user scripts, so these have to be
        // loaded first; other names are taken without a check.
        if (command.starts_with("M_") && scripts.Find(command) < 0) return;
        aliasToCommand_[alias] = command;
        commandToAlias_[command] = alias;
      });
  if (result != TableFileResult::Read) return 0;
  // The file is checked, but its aliases are not put in force.
  RemoveAll();
  return 1;
}

std::string CommandAliases::Lookup(const std::string& word, bool commandRunning) const {
  // While a command runs, words of one or two characters pass through unchanged: with the alias
  // "L" set, "L" stays "L" then, but gives its command when none is running.
  if (word.empty() || (word.size() <= 2 && commandRunning)) return word;
  // The match is exact and EditAlias stores upper case, so the caller must pass the word in upper
  // case.
  const auto it = aliasToCommand_.find(word);
  return it == aliasToCommand_.end() ? word : it->second;
}

std::string CommandAliases::AliasOf(const std::string& command) const {
  const auto it = commandToAlias_.find(command);
  return it == commandToAlias_.end() ? std::string() : it->second;
}

std::vector<CommandAliases::Row> CommandAliases::Rows(int filter, const CommandTable& table,
                                                      const UserScriptCommands& scripts) const {
  std::vector<Row> rows;
  for (int i = 0; i < table.Count(); ++i) {
    const std::string& name = table.Name(i);
    if (name.find(' ') != std::string::npos) continue;
    // Filter 0 belongs to the scripts below, so table commands of category 0 appear only under -1.
    if (filter == -1 || (filter > 0 && static_cast<int>(table.Category(i)) == filter))
      rows.push_back({name, AliasOf(name), table.Description(i)});
  }
  if (filter == -1 || filter == 0) {
    for (int i = 0; i < scripts.Count(); ++i) {
      std::string name, menuName;
      scripts.GetAt(i, &name, nullptr, nullptr, nullptr, &menuName);
      rows.push_back({name, AliasOf(name), menuName});
    }
  }
  return rows;
}

CommandAliases::Edit CommandAliases::EditAlias(const std::string& command, const std::string& oldAlias,
                                               const std::string& typed, const CommandTable& table) {
  Edit edit;
  edit.alias = platform::text::ToUpper(platform::text::Trim(typed, " \t"));
  // Compared after trimming and upper-casing, so typing " l " over "L" leaves the maps alone.
  if (edit.alias == oldAlias) return edit;
  if (!edit.alias.empty()) {
    if (table.Find(edit.alias) >= 0) {
      edit.result = EditResult::IsCommandName;
      return edit;
    }
    const auto other = aliasToCommand_.find(edit.alias);
    if (other != aliasToCommand_.end() && other->second != command) {
      edit.result = EditResult::UsedByOther;
      edit.otherCommand = other->second;
      return edit;
    }
  }
  // Every refusal has returned by now. The old pair leaves both maps before the new one enters, so
  // oldAlias must be the alias the command really has, or its entry would stay behind. An empty
  // alias ends here, which deletes the old one.
  commandToAlias_.erase(command);
  if (!oldAlias.empty()) aliasToCommand_.erase(oldAlias);
  if (!edit.alias.empty()) {
    aliasToCommand_[edit.alias] = command;
    commandToAlias_[command] = edit.alias;
  }
  edit.result = EditResult::Accepted;
  return edit;
}

std::string CommandAliases::RefusalText(const Edit& edit) {
  switch (edit.result) {
    case EditResult::IsCommandName:
      return platform::LoadText(platform::text_id::kAliasIsCommand);
    case EditResult::UsedByOther:
      return platform::FormatText(platform::text_id::kAliasInUse, edit.otherCommand);
    default:
      return {};
  }
}

void CommandAliases::RemoveAll() {
  aliasToCommand_.clear();
  commandToAlias_.clear();
}

CommandAliases& TheCommandAliases() {
  static CommandAliases aliases;
  return aliases;
}
