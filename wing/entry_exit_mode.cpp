/*
 * Stores the wire entry and exit settings of one component in its own settings section and fills
 * new objects from a shared defaults section. The constructor runs LoadDefaults and through it
 * Load.
 */
#include "wing/entry_exit_mode.h"

#include "platform/settings_file.h"

namespace {
// The "Modo" key has no values 8 and 16: its 8..128 are "ModoV2"'s 32..512.
int32_t FromOldModo(int32_t v) {
  switch (v) {
    case 8: return 32;
    case 16: return 64;
    case 32: return 128;
    case 64: return 256;
    case 128: return 512;
    // 1, 2 and 4 are equal in both numberings and pass through.
    default: return v;
  }
}
}  // namespace

CModoInOutTaglio::CModoInOutTaglio() {
  LoadDefaults();
  // SaveDefaults also stores mode and filter flag, so both are set again after loading.
  Modo = static_cast<int32_t>(InOutMode::Automatic);
  FilterOff = 0;
}

void CModoInOutTaglio::Load(CSettingsFile& file, const std::string& name) {
  const std::string s = SectionName(name);
  // Only a stored old value is renumbered, never the current one kept for a missing key.
  if (!file.GetString(s, "Modo").empty()) Modo = FromOldModo(file.GetInt(s, "Modo", Modo));
  // Read second to override the old key: Modo 8 alone gives 32.
  Modo = file.GetInt(s, "ModoV2", Modo);
  ApplyResynch = file.GetInt(s, "ApplyResynch", ApplyResynch);
  DistanzaMM = file.GetDouble(s, "DistanzaMM", DistanzaMM);
  FilterOff = file.GetInt(s, "FilterOff", FilterOff);
}

void CModoInOutTaglio::Save(CSettingsFile& file, const std::string& name) const {
  const std::string s = SectionName(name);
  file.WriteInt(s, "ModoV2", Modo);
  file.WriteInt(s, "ApplyResynch", ApplyResynch);
  file.WriteDouble(s, "DistanzaMM", DistanzaMM);
  file.WriteInt(s, "FilterOff", FilterOff);
}

void CModoInOutTaglio::LoadDefaults() {
  CSettingsFile program;
  Load(program, kDefaultName);
}

void CModoInOutTaglio::SaveDefaults() const {
  CSettingsFile program;
  Save(program, kDefaultName);
}
