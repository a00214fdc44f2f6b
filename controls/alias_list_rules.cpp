/*
 * Builds the rows of the alias list and applies an edited alias to the two maps. FinishAliasEdit
 * normalises the text, looks for clashes, and only then touches the maps, so a refused or
 * uncommitted edit leaves them as they were. The maps mirror each other, so a change has to update
 * both.
 */
#include "controls/alias_list_rules.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace controls {

namespace text = platform::text;

// A linear search; of commands with the same name the first one wins.
int SimpleCommandSource::FindByName(std::string_view name) const {
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SimpleCommandSource::GetScriptEntry(int i, std::string* name, std::string* menuName) const {
  // On a bad index the outputs stay untouched; either pointer may be null when that text is not
  // wanted.
  if (i < 0 || i >= GetScriptCount()) return false;
  if (name) *name = scripts[i].name;
  if (menuName) *menuName = scripts[i].menuName;
  return true;
}

std::vector<AliasRow> BuildAliasRows(const AliasCommandSource& source, const CommandAliasMaps& maps, int group) {
  auto aliasOf = [&](const std::string& command) {
    const auto it = maps.commandToAlias.find(command);
    return it == maps.commandToAlias.end() ? std::string() : it->second;
  };
  std::vector<AliasRow> inserted;
  if (group != 0) {
    for (int i = 0; i < source.GetCount(); ++i) {
      if (group > 0 && source.GetGroup(i) != group) continue;
      std::string name = source.GetName(i);
      if (name.find(' ') != std::string::npos) continue;
      std::string alias = aliasOf(name);
      inserted.push_back({std::move(name), std::move(alias), source.GetDescription(i)});
    }
  }
  if (group < 1) {
    for (int i = 0; i < source.GetScriptCount(); ++i) {
      std::string name, menu;
      if (!source.GetScriptEntry(i, &name, &menu)) continue;
      std::string alias = aliasOf(name);
      inserted.push_back({std::move(name), std::move(alias), std::move(menu)});
    }
  }
  // Reversed to match insertion at the top: commands A and B with script S, for a negative group,
  // come out as S, B, A.
  return {inserted.rbegin(), inserted.rend()};
}

std::string NormaliseAlias(std::string_view typed) {
  // " li " becomes "LI"; blanks alone become empty text, which removes the alias when committed.
  return text::ToUpper(text::Trim(typed, " \t\r\n\v\f"));
}

AliasEditResult FinishAliasEdit(std::string_view typed, bool commit, const std::string& cellText,
                                const std::string& command, const AliasCommandSource& source,
                                CommandAliasMaps& maps) {
  AliasEditResult r;
  r.text = NormaliseAlias(typed);
  // Compared after normalising, so typing "li" over LI is no change.
  r.changed = commit && r.text != cellText;
  if (!r.text.empty()) {
    if (source.FindByName(r.text) >= 0) {
      platform::MessageRequest m;
      m.kind = platform::MessageKind::Error;
      m.text = platform::LoadText(platform::text_id::kAliasIsCommand);
      platform::UI().ShowMessage(m);
      r.refused = true;
    } else if (const auto it = maps.aliasToCommand.find(r.text);
               it != maps.aliasToCommand.end() && it->second != command) {
      platform::MessageRequest m;
      m.kind = platform::MessageKind::Error;
      m.text = platform::FormatText(platform::text_id::kAliasInUse, it->second);
      platform::UI().ShowMessage(m);
      r.refused = true;
    }
  }
  if (!r.changed || r.refused) return r;
  // The old pair goes first. Changing LINE from L to LN drops LINE->L and L->LINE, then adds
  // LN->LINE and LINE->LN; with empty text nothing is added and LINE has no alias.
  maps.commandToAlias.erase(command);
  if (!cellText.empty()) maps.aliasToCommand.erase(cellText);
  if (!r.text.empty()) {
    maps.aliasToCommand[r.text] = command;
    maps.commandToAlias[command] = r.text;
  }
  r.stored = true;
  return r;
}

}  // namespace controls
