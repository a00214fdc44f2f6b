#pragma once
// Qt's own texts (the standard buttons Yes, No, Cancel, its colour, file and
// print dialogs) in the interface's language, from Qt's installed translations.

#include <string>

namespace controls {

// Puts Qt's translation for an ISO language ("de", "it", "pt") in force in
// place of the one before. An empty code, or a language whose translation is
// not installed, leaves Qt's English; the result says whether one is in force.
bool InstallQtOwnTexts(const std::string& language);

}  // namespace controls
