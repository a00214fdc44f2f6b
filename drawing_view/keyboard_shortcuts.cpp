/*
 * Loads key and command text pairs from a CSV file into a map sorted by key text, then looks them
 * up by key or by command. The path must be set before Load, which discards the earlier table even
 * when the read fails.
 */
#include "drawing_view/keyboard_shortcuts.h"

#include "drawing_view/user_scripts.h"
#include "platform/csv_record.h"
#include "platform/text.h"

namespace {

// True for "M_..." in either case.
bool NamesUserScript(const std::string& command) {
  return command.size() > 1 && (command[0] == 'M' || command[0] == 'm') && command[1] == '_';
}

}  // namespace

int KeyShortcutTable::Load(const UserScriptCommands& scripts) {
  map_.clear();
  const CsvFileResult result = ReadCsvFile(path_, OpenFailureReport::WhenUnreadable, [&](std::string& record, CCsvRecord& parser) {
    std::string key, command;
    if (!parser.NextString(record, key) || !parser.NextString(record, command)) return;
    // Scripts must be registered before the load: the check is made once, here.
    if (NamesUserScript(command) && scripts.Find(command) < 0) return;
    // A key repeated in the file keeps its last command.
    map_[key] = command;
  });
  return result == CsvFileResult::Read ? 1 : 0;
}

const std::string* KeyShortcutTable::Find(const std::string& key) const {
  const auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

std::string KeyShortcutTable::KeyFor(const std::string& command) const {
  if (command.empty()) return {};
  for (const auto& [key, text] : map_)
    if (!key.empty() && platform::text::EqualsNoCase(platform::text::Trim(text), command)) return key;
  return {};
}

KeyShortcutTable& TheKeyShortcutTable() {
  static KeyShortcutTable table;
  return table;
}
