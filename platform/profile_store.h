#pragma once
// The application's profile (language, window and toolbar states, recent
// files, installation path): an INI-style file in the user's config folder,
// "<config>/<root>/<profile>.ini", with the sections and value names the
// program uses. Every write goes to disk at once.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace platform {

class ProfileStore {
 public:
  ProfileStore(std::string rootName, std::string profileName);
  // For tests and tools: a store over an explicit file.
  explicit ProfileStore(std::string filePath);

  const std::string& FilePath() const { return path_; }

  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Binary values are stored as hexadecimal text; a damaged value reads as missing.
  bool GetBinary(std::string_view section, std::string_view key, std::vector<uint8_t>& out) const;
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteBinary(std::string_view section, std::string_view key, const std::vector<uint8_t>& value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);
  bool HasSection(std::string_view section) const;
  // Re-reads the file (another instance may have written it).
  void Reload();

 private:
  bool Save();

  std::string path_;
  mutable std::mutex mutex_;
  IniDocument doc_;
};

// The program-wide profile; null until the program sets one.
ProfileStore* Profile();
void SetProfile(std::unique_ptr<ProfileStore> store);

// The folder a kind of file ("nc", "dat0", "pdf") was last chosen in, kept in
// the profile across runs; empty without a profile, before the first choice
// or when that folder is gone.
std::string LastFolderFor(std::string_view kind);
// Remembers the folder of a chosen file (an absolute path) for its kind.
void RememberFolderOf(std::string_view kind, const std::string& chosenPath);
// The name in the kind's last folder; the name as it is without one.
std::string InLastFolder(std::string_view kind, const std::string& name);

}  // namespace platform
