#pragma once
// The simulators' interface language: Italian or English, kept in the
// simulator's profile under "Impostazioni"/"CodiceLingua" (not the main
// program's "CodLingua"). Italian reads the Italian catalogue beside the
// program; without it the built-in English texts stay, with no message.

#include <string>
#include <string_view>

namespace platform {
class ProfileStore;
}

namespace sim {

enum class SimLanguage { Italian = 0, English = 1 };  // the stored codes

// The stored code; when there is none (or it is neither), Italian on a
// system whose language is Italian ("it", "it_IT", "it_CH"), else English.
SimLanguage ReadSimLanguage(const platform::ProfileStore& profile, std::string_view systemLocale);
void WriteSimLanguage(platform::ProfileStore& profile, SimLanguage language);
// Loads the language's texts (English: the built-in ones).
void ApplySimLanguage(SimLanguage language, const std::string& programFolder);
// Start-up: the profile's language (or the system's), its texts loaded from
// the running program's folder.
SimLanguage StartSimLanguage(std::string_view systemLocale);

}  // namespace sim
