/*
 * Reads the alias file into two maps, alias to command and command to alias, and uses the first to
 * replace typed words. Load empties both maps before it reads, so a file that cannot be opened
 * leaves no aliases in force. The command lines share the one set from TheCommandAliases.
 */
#include "drawing_view/ui/command_aliases.h"

#include "drawing_view/command_table.h"
#include "drawing_view/user_scripts.h"
#include "platform/csv_record.h"

int CommandAliases::Load(const std::string& folder, const UserScriptCommands& scripts) {
  RemoveAll();
  const CsvFileResult result =
      ReadCsvFile(folder + "Ormalt.als", OpenFailureReport::Never, [&](std::string& record, CCsvRecord& parser) {
        std::string command, alias;
        if (!parser.NextString(record, command) || !parser.NextString(record, alias)) return;
        if (command.empty() || alias.empty()) return;
        // Names with this prefix must be known scripts already, so the scripts have to be loaded
        // before the aliases.
        if (command.starts_with("M_") && scripts.Find(command) < 0) return;
        // Two aliases of one command both resolve, but the way back keeps only the one read last.
        maps_.aliasToCommand[alias] = command;
        maps_.commandToAlias[command] = alias;
      });
  if (result != CsvFileResult::Read) return 0;
  return 1;
}

std::string CommandAliases::Lookup(const std::string& word, bool commandRunning) const {
  // Short answers to a running prompt must reach it unchanged: a "C" typed as an option stays "C"
  // even if it is also an alias.
  if (word.empty() || (word.size() <= 2 && commandRunning)) return word;
  const auto it = maps_.aliasToCommand.find(word);
  return it == maps_.aliasToCommand.end() ? word : it->second;
}

void CommandAliases::RemoveAll() {
  maps_.aliasToCommand.clear();
  maps_.commandToAlias.clear();
}

CommandAliases& TheCommandAliases() {
  static CommandAliases aliases;
  return aliases;
}

int CadAliasCommandSource::GetCount() const { return table_.Count(); }
std::string CadAliasCommandSource::GetName(int index) const { return table_.Name(index); }
std::string CadAliasCommandSource::GetDescription(int index) const { return table_.Description(index); }
int CadAliasCommandSource::GetGroup(int index) const { return static_cast<int>(table_.Category(index)); }
int CadAliasCommandSource::FindByName(std::string_view name) const { return table_.Find(std::string(name)); }
int CadAliasCommandSource::GetScriptCount() const { return scripts_.Count(); }

bool CadAliasCommandSource::GetScriptEntry(int index, std::string* name, std::string* menuName) const {
  return scripts_.GetAt(index, name, nullptr, nullptr, nullptr, menuName) == 1;
}
