/*
 * Keeps the interface language as a number in the profile and puts its texts in force. At start-up
 * the stored code, or failing that the system's locale, picks the language, and the string
 * catalogue is then set to match.
 */
#include "simulators/shell/sim_language.h"

#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/string_table.h"

namespace sim {

namespace {
constexpr const char* kSimLanguageSection = "Impostazioni";
constexpr const char* kSimLanguageKey = "CodiceLingua";
}  // namespace

SimLanguage ReadSimLanguage(const platform::ProfileStore& profile, std::string_view systemLocale) {
  // The default of -1 sends a missing key down the same path as an unknown code.
  switch (profile.GetInt(kSimLanguageSection, kSimLanguageKey, -1)) {
    case 0: return SimLanguage::Italian;
    case 1: return SimLanguage::English;
    default: break;
  }
  const bool italianSystem = systemLocale == "it" || systemLocale.substr(0, 3) == "it_";
  return italianSystem ? SimLanguage::Italian : SimLanguage::English;
}

void WriteSimLanguage(platform::ProfileStore& profile, SimLanguage language) {
  profile.WriteInt(kSimLanguageSection, kSimLanguageKey, static_cast<int>(language));
}

void ApplySimLanguage(SimLanguage language, const std::string& programFolder) {
  platform::ClearCatalogue();
  if (language == SimLanguage::Italian) platform::LoadCatalogue(platform::CatalogueFileName(programFolder, "_it"));
}

SimLanguage StartSimLanguage(std::string_view systemLocale) {
  // Without a profile the language is English, whatever the system's locale.
  const SimLanguage language =
      platform::Profile() ? ReadSimLanguage(*platform::Profile(), systemLocale) : SimLanguage::English;
  ApplySimLanguage(language, platform::paths::ExecutableFolder());
  return language;
}

}  // namespace sim
