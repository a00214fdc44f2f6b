#include "platform/settings_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace {
std::mutex g_defaultMutex;
std::string g_defaultFileName;

// A reader looks at the file's stamp again after this long (or after any INI
// save of this process): a burst of lookups costs one stat, and a change by
// another program is still seen by the next operation.
constexpr auto kSettingsStampRecheck = std::chrono::milliseconds(20);

// A parsed copy is shared only when the file was last changed well before it
// was read: file times can be coarser than the clock, so a change made in the
// same tick as the read would keep the same stamp.
constexpr long long kSettingsRacyMarginNs = 100'000'000;

long long SettingsWallClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct SharedSettingsParse {
  std::shared_ptr<const platform::IniDocument> doc;
  unsigned long long saves = 0;  // IniSaveCount when it was read
  long long readAtNs = 0;        // wall clock before the read
};

std::mutex g_sharedSettingsMutex;
constexpr size_t kSharedSettingsFiles = 32;
}  // namespace

std::string FormatSettingsDouble(double value) { return platform::text::FormatFixed(value, 8); }

void CSettingsFile::SetDefaultFileName(std::string path) {
  std::lock_guard lock(g_defaultMutex);
  g_defaultFileName = std::move(path);
}

std::string CSettingsFile::DefaultFileName() {
  std::lock_guard lock(g_defaultMutex);
  if (g_defaultFileName.empty())
    return platform::paths::Join(platform::paths::ProgramDataFolder("VelkorFoam"), "VelkorFoam.INI");
  return g_defaultFileName;
}

CSettingsFile::CSettingsFile(std::string_view fileName, bool memoryMode)
    : fileName_(fileName.empty() ? DefaultFileName() : std::string(fileName)), memoryMode_(memoryMode) {}

CSettingsFile::~CSettingsFile() = default;

bool CSettingsFile::LoadCache() {
  if (!memoryMode_) return true;
  bool existed = false;
  const auto doc = platform::IniDocument::Load(fileName_, &existed);
  if (!existed) return false;
  sections_.clear();
  // Sections without keys are kept too; a name takes the case of its first occurrence.
  for (const auto& name : doc.SectionNames()) FindSection(name, true);
  // A file this class saved holds each section's keys in the tree's order:
  // each key then goes in at the end without a search.
  for (const auto& entry : doc.Entries()) {
    auto& keys = FindSection(entry.section, true)->keys;
    keys.insert_or_assign(keys.end(), std::string(entry.key), std::string(entry.value));
  }
  current_ = nullptr;
  return true;
}

bool CSettingsFile::SaveCache() {
  if (!memoryMode_) return true;
  platform::IniDocument doc;
  for (const auto& [name, section] : sections_) {
    // Names of the case-insensitive tree differ as the document compares them.
    if (!doc.AppendNewSection(section.name)) return false;
    // The section just added is the last, and the names of its keys differ.
    for (const auto& [key, value] : section.keys)
      if (!doc.AppendNewKey(key, value)) return false;
  }
  return doc.Save(fileName_);
}

CSettingsSection* CSettingsFile::FindSection(std::string_view section, bool create) {
  if (!memoryMode_) return nullptr;
  const std::string_view name = platform::text::Trim(section);
  // Readers ask for the same section key after key: the same bytes are the
  // same section, without a walk down the case-insensitive tree.
  if (current_ && current_->name == name) return current_;
  auto it = sections_.find(name);
  if (it == sections_.end()) {
    if (!create) {
      current_ = nullptr;
      return nullptr;
    }
    std::string made(name);
    it = sections_.emplace(made, CSettingsSection{made, {}}).first;
  }
  current_ = &it->second;
  return current_;
}

bool CSettingsFile::LookUp(std::string_view section, std::string_view key, std::string& value) {
  if (memoryMode_) {
    CSettingsSection* s = FindSection(section, false);
    if (!s) return false;
    const auto it = s->keys.find(platform::text::Trim(key));
    if (it == s->keys.end()) return false;
    value = it->second;
    return true;
  }
  auto v = FileDocument().Get(section, key);
  if (!v) return false;
  value = std::move(*v);
  return true;
}

int CSettingsFile::GetInt(std::string_view section, std::string_view key, int defaultValue) {
  std::string v;
  return LookUp(section, key, v) ? platform::text::ParseIntPrefix(v) : defaultValue;
}

void CSettingsFile::GetString(std::string& out, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
  std::string v;
  out = LookUp(section, key, v) ? v : std::string(defaultValue);
}

std::string CSettingsFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) {
  std::string out;
  GetString(out, section, key, defaultValue);
  return out;
}

double CSettingsFile::GetDouble(std::string_view section, std::string_view key, double defaultValue) {
  std::string v;
  if (LookUp(section, key, v)) return platform::text::ParseDoublePrefix(v);
  // File mode reads the default back through its stored text, so it comes
  // back rounded to 8 decimals, exactly as a stored value would.
  return memoryMode_ ? defaultValue : platform::text::ParseDoublePrefix(FormatSettingsDouble(defaultValue));
}

bool CSettingsFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (memoryMode_) {
    if (!platform::IsValidIniName(section, true) || !platform::IsValidIniName(key, false)) return false;
    CSettingsSection* s = FindSection(section, true);
    s->keys.insert_or_assign(std::string(platform::text::Trim(key)), platform::IniValueText(value));
    return true;
  }
  // From the disk as it is now, so that a write never loses another program's change.
  platform::IniDocument doc = FileDocument(true);
  if (!doc.Set(section, key, value)) return false;
  const bool ok = doc.Save(fileName_);
  fileDoc_.reset();
  if (ok) {
    fileDoc_ = std::make_shared<const platform::IniDocument>(std::move(doc));
    fileStamp_ = Stamp(fileName_);
    stampCheckedAt_ = std::chrono::steady_clock::now();
    stampCheckedSaves_ = platform::IniSaveCount();
  }
  return ok;
}

CSettingsFile::FileStamp CSettingsFile::Stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
          static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec,
          static_cast<unsigned long long>(st.st_ino)};
}

std::shared_ptr<const platform::IniDocument> CSettingsFile::SharedDocument(const std::string& path,
                                                                           const FileStamp& stamp) {
  static std::unordered_map<std::string, std::pair<FileStamp, SharedSettingsParse>> parsed;
  const unsigned long long saves = platform::IniSaveCount();
  {
    std::lock_guard lock(g_sharedSettingsMutex);
    const auto it = parsed.find(path);
    if (it != parsed.end() && it->second.first == stamp && it->second.second.saves == saves &&
        std::max(stamp.mtimeNs, stamp.ctimeNs) + kSettingsRacyMarginNs < it->second.second.readAtNs)
      return it->second.second.doc;
  }
  const long long readAt = SettingsWallClockNs();
  auto doc = std::make_shared<const platform::IniDocument>(platform::IniDocument::Load(path));
  std::lock_guard lock(g_sharedSettingsMutex);
  // A handful of files are read this way; many more are only a leftover.
  if (parsed.size() >= kSharedSettingsFiles && !parsed.contains(path)) parsed.clear();
  parsed.insert_or_assign(path, std::pair{stamp, SharedSettingsParse{doc, saves, readAt}});
  return doc;
}

const platform::IniDocument& CSettingsFile::FileDocument(bool recheck) {
  const auto now = std::chrono::steady_clock::now();
  const unsigned long long saves = platform::IniSaveCount();
  if (!recheck && fileDoc_ && saves == stampCheckedSaves_ && now - stampCheckedAt_ < kSettingsStampRecheck)
    return *fileDoc_;
  stampCheckedAt_ = now;
  stampCheckedSaves_ = saves;
  const FileStamp stamp = Stamp(fileName_);
  if (!fileDoc_ || !(stamp == fileStamp_)) {
    fileDoc_ = stamp.exists ? SharedDocument(fileName_, stamp) : std::make_shared<const platform::IniDocument>();
    fileStamp_ = stamp;
  }
  return *fileDoc_;
}

bool CSettingsFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool CSettingsFile::WriteDouble(std::string_view section, std::string_view key, double value) {
  return WriteString(section, key, FormatSettingsDouble(value));
}
