/*
 * Holds one parsed INI document in memory, answers reads from it, and saves each accepted change
 * to the file before the call returns. One mutex guards the document; Save runs with it already
 * held by the writer. Integer and binary values become text first and go through WriteString. A
 * single program-wide store sits behind Profile, and the last-folder functions read and write
 * through it, coping with there being none.
 */
#include "platform/profile_store.h"

#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

ProfileStore::ProfileStore(std::string rootName, std::string profileName)
    : ProfileStore(paths::Join(paths::Join(paths::ConfigFolder(), rootName), profileName + ".ini")) {}

ProfileStore::ProfileStore(std::string filePath) : path_(std::move(filePath)) { Reload(); }

void ProfileStore::Reload() {
  std::lock_guard lock(mutex_);
  doc_ = IniDocument::Load(path_);
}

// Takes no lock, because its callers hold mutex_ and a std::mutex must not be locked twice by one
// thread. The folder is made first, so that a first write can succeed where it does not exist yet.
bool ProfileStore::Save() {
  paths::EnsureFolder(paths::Parent(path_));
  return doc_.Save(path_);
}

int ProfileStore::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto v = doc_.Get(section, key);
  return v ? text::ParseIntPrefix(*v) : defaultValue;
}

std::string ProfileStore::GetString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto v = doc_.Get(section, key);
  return v ? *v : std::string(defaultValue);
}

// Fills out only once the whole value has decoded; on false it is untouched. "1F07" gives 1 * 16 +
// 15 = 31, then 7, and an empty value succeeds with no bytes.
bool ProfileStore::GetBinary(std::string_view section, std::string_view key, std::vector<uint8_t>& out) const {
  std::lock_guard lock(mutex_);
  const auto v = doc_.Get(section, key);
  if (!v || v->size() % 2 != 0) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(v->size() / 2);
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < v->size(); i += 2) {
    const int hi = nibble((*v)[i]), lo = nibble((*v)[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  out = std::move(bytes);
  return true;
}

// Must not lock here: WriteString takes the mutex itself.
bool ProfileStore::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

// False means that the document refused the value or that the save failed; a refused value leads
// to no save.
bool ProfileStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  return doc_.Set(section, key, value) && Save();
}

bool ProfileStore::WriteBinary(std::string_view section, std::string_view key, const std::vector<uint8_t>& value) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(value.size() * 2);
  for (uint8_t b : value) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return WriteString(section, key, hex);
}

bool ProfileStore::RemoveKey(std::string_view section, std::string_view key) {
  std::lock_guard lock(mutex_);
  return doc_.RemoveKey(section, key) && Save();
}

bool ProfileStore::RemoveSection(std::string_view section) {
  std::lock_guard lock(mutex_);
  return doc_.RemoveSection(section) && Save();
}

bool ProfileStore::HasSection(std::string_view section) const {
  std::lock_guard lock(mutex_);
  return doc_.HasSection(section);
}

namespace {
std::unique_ptr<ProfileStore>& ProfileSlot() {
  static std::unique_ptr<ProfileStore> slot;
  return slot;
}
}  // namespace

ProfileStore* Profile() { return ProfileSlot().get(); }
// Destroys the store set before, so a pointer from Profile() must not be kept across this call.
void SetProfile(std::unique_ptr<ProfileStore> store) { ProfileSlot() = std::move(store); }

namespace {
constexpr std::string_view kLastFoldersSection = "LastFolders";
}  // namespace

std::string LastFolderFor(std::string_view kind) {
  const ProfileStore* profile = Profile();
  if (!profile) return {};
  const std::string folder = profile->GetString(kLastFoldersSection, kind, "");
  return !folder.empty() && paths::FolderExists(folder) ? folder : std::string();
}

// For "/work/a.nc" the folder kept is that of the file, under the kind as key.
void RememberFolderOf(std::string_view kind, const std::string& chosenPath) {
  ProfileStore* profile = Profile();
  const std::string folder = paths::Parent(chosenPath);
  // A relative path names no folder of its own.
  if (profile && !folder.empty() && folder.front() == '/') profile->WriteString(kLastFoldersSection, kind, folder);
}

std::string InLastFolder(std::string_view kind, const std::string& name) {
  const std::string folder = LastFolderFor(kind);
  return folder.empty() ? name : paths::Join(folder, name);
}

}  // namespace platform
