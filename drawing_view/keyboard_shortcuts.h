#pragma once
// The keyboard shortcuts of the CAD window, key text to command text, read
// at start-up from "CadKeys.acc". Commands beginning with "M_" name user
// script commands and count only when one is registered.

#include <map>
#include <string>

class UserScriptCommands;

class KeyShortcutTable {
 public:
  virtual ~KeyShortcutTable() = default;

  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& Path() const { return path_; }
  // 1 when the file was read; 0 when it is missing (no message) or cannot
  // be opened (the file error message).
  int Load(const UserScriptCommands& scripts);

  const std::map<std::string, std::string>& Map() const { return map_; }
  // The command of a key text; null when none.
  const std::string* Find(const std::string& key) const;
  // The key text that runs a command text (compared without case); empty
  // when no key does. Of several keys the first in the table's order.
  std::string KeyFor(const std::string& command) const;

 private:
  std::map<std::string, std::string> map_;
  std::string path_;
};

KeyShortcutTable& TheKeyShortcutTable();
