#include "platform/settings_file.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace {
std::mutex g_defaultMutex;
std::string g_defaultFileName;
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
  for (const auto& entry : doc.Entries())
    FindSection(entry.section, true)->keys.insert_or_assign(std::string(entry.key), std::string(entry.value));
  current_ = nullptr;
  return true;
}

bool CSettingsFile::SaveCache() {
  if (!memoryMode_) return true;
  platform::IniDocument doc;
  for (const auto& [name, section] : sections_) {
    if (!doc.AddSection(section.name)) return false;
    for (const auto& [key, value] : section.keys)
      if (!doc.Set(section.name, key, value)) return false;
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
  auto& doc = FileDocument();
  if (!doc.Set(section, key, value)) return false;
  const bool ok = doc.Save(fileName_);
  fileStamp_ = Stamp(fileName_);
  if (!ok) fileDoc_.reset();
  return ok;
}

CSettingsFile::FileStamp CSettingsFile::Stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

platform::IniDocument& CSettingsFile::FileDocument() {
  const FileStamp now = Stamp(fileName_);
  if (!fileDoc_ || !(now == fileStamp_)) {
    fileDoc_ = platform::IniDocument::Load(fileName_);
    fileStamp_ = now;
  }
  return *fileDoc_;
}

bool CSettingsFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool CSettingsFile::WriteDouble(std::string_view section, std::string_view key, double value) {
  return WriteString(section, key, FormatSettingsDouble(value));
}
