/*
 * Builds the list of user script commands from a folder of .ucm definitions.
 * UserScriptCommands::Load reads each definition, lets ResolveScriptPath confine its script to the
 * folder, and has a ScriptSourceScanner check that the script really holds the named procedure;
 * definitions that fail are skipped. The scanner strips comments line by line and then collects
 * procedure names from what remains. Accepted commands go into parallel vectors sharing one index,
 * which Find and GetAt read.
 */
#include "drawing_view/user_scripts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/string_table.h"
#include "platform/file_utilities.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace fs = std::filesystem;

namespace {

// Squeezes runs of spaces to one, "a   b" to "a b". Tabs are not touched, so callers turn them
// into spaces first.
void CollapseBlanks(std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  s = std::move(out);
}

// Changes A to Z only; other bytes, such as those of UTF-8 letters, pass through whatever the
// locale is.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Removes JScript comments; inBlock carries an open /* */ over lines.
std::string StripJScriptComments(const std::string& line, bool& inBlock) {
  std::string out;
  size_t at = 0;
  while (at < line.size()) {
    if (inBlock) {
      const size_t end = line.find("*/", at);
      if (end == std::string::npos) return out;
      inBlock = false;
      at = end + 2;
      continue;
    }
    const size_t slashes = line.find("//", at);
    const size_t open = line.find("/*", at);
    if (slashes != std::string::npos && (open == std::string::npos || slashes < open)) {
      out.append(line, at, slashes - at);
      return out;
    }
    if (open == std::string::npos) {
      out.append(line, at, std::string::npos);
      return out;
    }
    out.append(line, at, open - at);
    inBlock = true;
    at = open + 2;
  }
  return out;
}

// The loaded text serves as the format string, so it has to take the path first and the limit
// second.
void ReportScriptTooLarge(const std::string& path) {
  platform::ShowWarning(platform::text::StrFormat(platform::LoadText(platform::text_id::kScriptTooLarge).c_str(),
                                                  path.c_str(), ScriptSourceScanner::kMaxScriptBytes));
}

}  // namespace

// On failure the lists stay empty, and the user has been told why. Any error in reading the size
// is reported as access denied.
bool ScriptSourceScanner::Load(const std::string& path, int language) {
  codeLines_.clear();
  procedureNames_.clear();
  procedureLines_.clear();
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (!ec && size > static_cast<unsigned long long>(kMaxScriptBytes)) {
    ReportScriptTooLarge(path);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    ReportFileException(path, FileErrorCause::AccessDenied);
    return false;
  }
  std::string text;
  std::string line;
  while (std::getline(in, line)) {
    text += line;
    text += '\n';
    // The file may grow while it is read.
    if (text.size() > static_cast<size_t>(kMaxScriptBytes)) {
      ReportScriptTooLarge(path);
      return false;
    }
  }
  Scan(std::move(text), language);
  return true;
}

void ScriptSourceScanner::Scan(std::string text, int language) {
  language_ = language;
  codeLines_.clear();
  procedureNames_.clear();
  procedureLines_.clear();
  if (text.empty()) return;
  // The loop below splits at either character, so a "\r\n" left in place would count as two lines
  // and shift the line numbers after it.
  text = platform::text::ReplaceAll(std::move(text), "\r\n", "\n");
  if (text.back() != '\n') text += '\n';

  bool inBlock = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\n\r", start);
    if (end == std::string::npos) end = text.size();
    std::string line(platform::text::Trim(std::string_view(text).substr(start, end - start), " \n\r\t"));
    std::replace(line.begin(), line.end(), '\t', ' ');
    CollapseBlanks(line);
    if (language == kVBScript) {
      const size_t quote = line.find('\'');
      if (quote != std::string::npos) line.erase(quote);
    } else if (language == kJScript) {
      line = StripJScriptComments(line, inBlock);
    }
    // Empty lines are stored too, so an index in codeLines_ is the source line number less one;
    // procedureLines_ relies on that.
    codeLines_.push_back(std::move(line));
    start = end + 1;
  }

  for (size_t i = 0; i < codeLines_.size(); ++i) {
    if (codeLines_[i].empty()) continue;
    std::string line = codeLines_[i];
    // Parentheses become blanks so that a name ends at one. "Private Sub Foo(a, b)" turns into
    // "private sub foo a, b ", "sub " is found at 8, and the name is "foo". A bare "End Sub" does
    // not match, since the trimmed line has no blank after the keyword.
    std::replace(line.begin(), line.end(), '(', ' ');
    std::replace(line.begin(), line.end(), ')', ' ');
    CollapseBlanks(line);
    size_t at = std::string::npos;
    size_t keywordLength = 0;
    if (language == kVBScript) {
      // VBScript ignores case, so its names are stored in lower case; JScript names keep theirs.
      line = LowerAscii(std::move(line));
      if ((at = line.find("function ")) != std::string::npos)
        keywordLength = 9;
      else if ((at = line.find("sub ")) != std::string::npos)
        keywordLength = 4;
    } else if (language == kJScript) {
      if ((at = line.find("function ")) != std::string::npos) keywordLength = 9;
    }
    if (at == std::string::npos) continue;
    std::string_view rest = platform::text::TrimLeft(std::string_view(line).substr(at + keywordLength), " \t");
    const size_t blank = rest.find(' ');
    // Without a blank, substr takes the whole rest. The name is copied, as rest points into a line
    // that ends with this pass.
    procedureNames_.emplace_back(rest.substr(0, blank));
    procedureLines_.push_back(static_cast<int>(i));
  }
}

// Returns an index into the procedure lists, not a line number; the first match wins. A language
// other than the two gives -1, which makes UserScriptCommands::Load skip the definition.
int ScriptSourceScanner::FindProcedure(const std::string& name) const {
  if (language_ != kVBScript && language_ != kJScript) return -1;
  for (size_t i = 0; i < procedureNames_.size(); ++i) {
    const bool same = language_ == kVBScript ? LowerAscii(procedureNames_[i]) == LowerAscii(name)
                                             : procedureNames_[i] == name;
    if (same) return static_cast<int>(i);
  }
  return -1;
}

std::string UserScriptCommands::ResolveScriptPath(const std::string& folder, const std::string& scriptFileName) {
  if (folder.empty() || scriptFileName.empty()) return {};
  std::error_code ec;
  // Both paths are made canonical, which resolves ".." and symbolic links, before their parts are
  // compared. Comparing parts and not text keeps "/a/scripts2/x.vbs" from passing as inside
  // "/a/scripts".
  const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return {};
  fs::path script(scriptFileName);
  // An absolute script name is taken as it is, and must still lie inside the folder.
  if (script.is_relative()) script = base / script;
  const fs::path resolved = fs::weakly_canonical(script, ec);
  if (ec) return {};
  // Inside the folder: the folder's parts are a prefix of the script's.
  auto b = base.begin(), r = resolved.begin();
  for (; b != base.end(); ++b, ++r) {
    if (b->empty()) continue;  // a trailing separator
    if (r == resolved.end() || *b != *r) return {};
  }
  // No part left over means the script is the folder itself, which gives an empty path like the
  // other refusals.
  if (r == resolved.end()) return {};
  return resolved.string();
}

void UserScriptCommands::Load(const std::string& folder) {
  folder_ = folder;
  names_.clear();
  scriptPaths_.clear();
  procedures_.clear();
  languages_.clear();
  menuNames_.clear();

  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that cannot be read sets ec, the loop does not run and the list ends up empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    const std::string fileName = it->path().filename().string();
    // The length test drops a file called just ".ucm", whose command name would be empty.
    if (fileName.size() > 4 && FileMaskMatch(fileName, "*.ucm")) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting keeps the indices the same from one load to the next.
  // Of two names that differ only in case, Find then returns the first in this order.
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    const std::string fileName = file.filename().string();
    // The last four characters are the extension: "cut.ucm" becomes "CUT".
    const std::string name = platform::text::ToUpper(fileName.substr(0, fileName.size() - 4));
    CSettingsFile definition(file.string());
    const std::string scriptFileName = definition.GetString("Settings", "ScriptFileName", "");
    const std::string procedure = definition.GetString("Settings", "Function", "");
    const int language = definition.GetInt("Settings", "ScriptLanguage", 0);
    const std::string menuName = definition.GetString("Settings", "MenuName", "");
    definition.GetInt("Settings", "MenuNamePos", 999);

    const std::string script = ResolveScriptPath(folder, scriptFileName);
    if (script.empty() || !fs::is_regular_file(script, ec)) continue;
    ScriptSourceScanner scanner;
    if (!scanner.Load(script, language) || scanner.FindProcedure(procedure) < 0) continue;
    // Nothing is added until the checks have passed, and then all five vectors grow together, so
    // one index fits them all. The script path is stored as the definition gives it, perhaps
    // relative to the folder.
    names_.push_back(name);
    scriptPaths_.push_back(scriptFileName);
    procedures_.push_back(procedure);
    languages_.push_back(language);
    menuNames_.push_back(menuName);
  }
}

// Ignores case by comparing upper-case names, as Load stores them. Returns the index or -1, and
// leaves the outputs untouched when nothing matches.
int UserScriptCommands::Find(const std::string& name, std::string* scriptPath, std::string* procedure,
                             int* language, std::string* menuName) const {
  const std::string upper = platform::text::ToUpper(name);
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] != upper) continue;
    GetAt(static_cast<int>(i), nullptr, scriptPath, procedure, language, menuName);
    return static_cast<int>(i);
  }
  return -1;
}

// Returns 1 or 0 for success, unlike Find, whose 0 is the first command. Null outputs are skipped,
// and a bad index changes nothing.
int UserScriptCommands::GetAt(int index, std::string* name, std::string* scriptPath, std::string* procedure,
                              int* language, std::string* menuName) const {
  if (index < 0 || index >= Count()) return 0;
  const auto i = static_cast<size_t>(index);
  if (name) *name = names_[i];
  if (scriptPath) *scriptPath = scriptPaths_[i];
  if (procedure) *procedure = procedures_[i];
  if (language) *language = languages_[i];
  if (menuName) *menuName = menuNames_[i];
  return 1;
}

// The one shared list, created empty at the first call; a Load on it replaces the commands for
// everyone who uses it.
UserScriptCommands& TheUserScriptCommands() {
  static UserScriptCommands commands;
  return commands;
}
