#pragma once
// Visitors that read or write one settings-file section key by key, for the
// records that walk their stored keys in one place for both directions.

#include <cstdint>
#include <string>

#include "platform/settings_file.h"

namespace foam_keys {

// Every key is read with the field's current value as its default.
struct Reader {
  CSettingsFile& file;
  const std::string& section;
  void operator()(const std::string& key, int32_t& v) { v = file.GetInt(section, key, v); }
  void operator()(const std::string& key, double& v) { v = file.GetDouble(section, key, v); }
  void operator()(const std::string& key, std::string& v) { v = file.GetString(section, key, v); }
};

struct Writer {
  CSettingsFile& file;
  const std::string& section;
  void operator()(const std::string& key, int32_t v) { file.WriteInt(section, key, v); }
  void operator()(const std::string& key, double v) { file.WriteDouble(section, key, v); }
  void operator()(const std::string& key, const std::string& v) { file.WriteString(section, key, v); }
};

}  // namespace foam_keys
