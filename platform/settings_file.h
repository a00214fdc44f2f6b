#pragma once
// INI-style settings: the program INI file, the files of a wing project folder
// and the small settings files. File mode sees the file as it is on disk: each
// reader looks at it again after a short interval or after any INI save of
// this process, and readers of an unchanged file share one parsed copy;
// memory mode reads the file once into a tree that the caller saves back.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"
#include "platform/text.h"

struct CSettingsSection {
  std::string name;  // letter case of its first occurrence
  std::map<std::string, std::string, platform::text::LessNoCase> keys;
};

class CSettingsFile {
 public:
  // An empty file name means the program INI file.
  explicit CSettingsFile(std::string_view fileName = {}, bool memoryMode = false);
  ~CSettingsFile();
  CSettingsFile(const CSettingsFile&) = delete;
  CSettingsFile& operator=(const CSettingsFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  bool IsMemoryMode() const { return memoryMode_; }

  bool LoadCache();
  bool SaveCache();

  int GetInt(std::string_view section, std::string_view key, int defaultValue);
  void GetString(std::string& out, std::string_view section, std::string_view key, std::string_view defaultValue);
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {});
  double GetDouble(std::string_view section, std::string_view key, double defaultValue);
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool WriteDouble(std::string_view section, std::string_view key, double value);

  // Memory mode: looks the section up (creating it when asked); it becomes the
  // current section. Null when missing and not created, and always in file mode.
  CSettingsSection* FindSection(std::string_view section, bool create);
  CSettingsSection* CurrentSection() const { return current_; }

  // Memory mode: the sections in their stored order.
  const std::map<std::string, CSettingsSection, platform::text::LessNoCase>& Sections() const { return sections_; }

  // Where the program INI file lives (the program sets it at start-up).
  static void SetDefaultFileName(std::string path);
  static std::string DefaultFileName();

 private:
  bool LookUp(std::string_view section, std::string_view key, std::string& value);
  // File mode: the file as last read, re-read only when it changed on disk;
  // recheck looks at the disk even within the interval.
  const platform::IniDocument& FileDocument(bool recheck = false);

  struct FileStamp {
    bool exists = false;
    long long size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    unsigned long long inode = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp Stamp(const std::string& path);
  // The parsed file, shared by the readers of this process while it stays unchanged.
  static std::shared_ptr<const platform::IniDocument> SharedDocument(const std::string& path, const FileStamp& stamp);

  std::string fileName_;
  bool memoryMode_;
  std::map<std::string, CSettingsSection, platform::text::LessNoCase> sections_;
  CSettingsSection* current_ = nullptr;
  std::shared_ptr<const platform::IniDocument> fileDoc_;
  FileStamp fileStamp_;
  std::chrono::steady_clock::time_point stampCheckedAt_{};
  unsigned long long stampCheckedSaves_ = 0;
};

// Formats as the settings files store doubles ("%.8lf", "C" locale).
std::string FormatSettingsDouble(double value);
