// The five language catalogues the build collects beside the programs: each
// holds every text of the English tables, no other, and keeps each text's
// placeholders, line breaks and mnemonic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/string_id_name.h"
#include "platform/string_table.h"

namespace {

namespace fs = std::filesystem;

// One table entry; the folder serves the reports and stays empty for the catalogues.
struct CatalogueLine {
  std::string text;  // as written, escapes kept
  std::string folder;
};
using CatalogueLines = std::map<int, CatalogueLine>;

// Reads lines of id, tab and text into `out`, with an optional name column between them. Blank
// lines, # lines and lines without a tab or a number are skipped in silence. An id already in
// `out` is overwritten, so several files can be gathered in one map and the last one read wins.
// Returns false if the file cannot be opened.
bool ReadCatalogueLines(const fs::path& path, const std::string& folder, CatalogueLines& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    int id = 0;
    try {
      // Throws if the text starts with no number or with one beyond int; either way the line is
      // skipped.
      id = std::stoi(line.substr(0, tab));
    } catch (...) {
      continue;
    }
    std::string rest = line.substr(tab + 1);
    // What stands before a second tab is dropped if IsTextIdName accepts it. Otherwise that tab
    // belongs to the text and all of it stays.
    if (const auto second = rest.find('\t');
        second != std::string::npos && platform::IsTextIdName(std::string_view(rest).substr(0, second)))
      rest.erase(0, second + 1);
    out[id] = {rest, folder};
  }
  return true;
}

// Every folder's strings_en.tsv of the source tree, by id.
const CatalogueLines& EnglishTables() {
  // Built at the first call and kept, so the tests share one walk over the source tree.
  static const CatalogueLines tables = [] {
    CatalogueLines all;
    const fs::path root = VELKOR_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      const std::string name = it->path().filename().string();
      // Keeps tables in build trees, hidden folders and tests out of the English set. Disabling
      // the recursion affects this folder alone; the walk goes on with its neighbours.
      if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.' || name == "tests")) {
        it.disable_recursion_pending();
        continue;
      }
      if (name == "strings_en.tsv")
        ReadCatalogueLines(it->path(), fs::relative(it->path().parent_path(), root).string(), all);
    }
    return all;
  }();
  return tables;
}

const char* const kCatalogueLanguages[] = {"it", "de", "fr", "es", "pt"};

fs::path CataloguePath(const std::string& lang) {
  std::string name = "VelkorFoam_";
  name += lang;
  name += ".tsv";
  return fs::path(VELKOR_LANGUAGES_DIR) / name;
}

size_t CountOf(const std::string& s, std::string_view what) {
  size_t n = 0;
  // Counts matches that do not overlap, as the search goes on behind the last one. `what` must not
  // be empty, or p would never move on.
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// "&x" marks a mnemonic; "&&" is a plain ampersand, "& " plain text.
size_t MnemonicsOf(const std::string& s) {
  size_t n = 0;
  // "&File && Edit" gives 1: the F counts, and the extra ++i steps over the second ampersand of
  // the pair so that it does not start a mnemonic of its own. A single & at the very end is not
  // counted, and i + 1 keeps an empty string from wrapping around.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    if (s[i + 1] != ' ') ++n;
  }
  return n;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : " ") + i;
  return s;
}

TEST(LanguageCatalogues, EachHoldsEveryEnglishTextAndNoOther) {
  const auto& english = EnglishTables();
  // Guards against a wrong root folder: with no English ids, the search for missing ones would
  // find nothing to report.
  ASSERT_GT(english.size(), 100u) << "the English tables were not found under " << VELKOR_SOURCE_DIR;
  // Findings are gathered and judged once at the end, so one run lists the faults of all languages
  // instead of the first.
  std::ostringstream report;
  for (const std::string lang : kCatalogueLanguages) {
    CatalogueLines lines;
    if (!ReadCatalogueLines(CataloguePath(lang), "", lines)) {
      report << lang << ": no catalogue " << CataloguePath(lang) << "\n";
      continue;
    }
    // Missing ids by folder: how many, and the first few.
    std::map<std::string, std::vector<int>> missing;
    for (const auto& [id, line] : english)
      if (!lines.count(id)) missing[line.folder].push_back(id);
    for (const auto& [folder, ids] : missing) {
      report << lang << ": " << folder << " lacks " << ids.size() << " (";
      // Six missing ids print as their count, the first four and "...".
      for (size_t i = 0; i < ids.size() && i < 4; ++i) report << (i ? " " : "") << ids[i];
      report << (ids.size() > 4 ? " ...)\n" : ")\n");
    }
    std::vector<std::string> extra;
    for (const auto& [id, line] : lines)
      if (!english.count(id)) extra.push_back(std::to_string(id));
    if (!extra.empty()) report << lang << ": ids the English tables lack: " << Joined(extra) << "\n";
  }
  EXPECT_TRUE(report.str().empty()) << report.str();
}

TEST(LanguageCatalogues, TranslationsKeepPlaceholdersLineBreaksAndTheMnemonic) {
  const auto& english = EnglishTables();
  std::ostringstream report;
  for (const std::string lang : kCatalogueLanguages) {
    CatalogueLines lines;
    if (!ReadCatalogueLines(CataloguePath(lang), "", lines)) continue;  // reported by the test above
    for (const auto& [id, line] : lines) {
      const auto en = english.find(id);
      if (en == english.end()) continue;
      const std::string& from = en->second.text;
      const std::string& to = line.text;
      std::vector<std::string> faults;
      if (platform::TextPlaceholders(from) != platform::TextPlaceholders(to)) faults.push_back("placeholders");
      // Texts keep their escapes as written, so this looks for a backslash followed by n, not for
      // a line feed.
      if (CountOf(from, "\\n") != CountOf(to, "\\n")) faults.push_back("line breaks");
      if (CountOf(from, "\\t") != CountOf(to, "\\t")) faults.push_back("tabs");
      // The English count is capped at 1: a translation needs exactly one mnemonic where English
      // has one or more, and none where it has none.
      if (std::min<size_t>(MnemonicsOf(from), 1) != MnemonicsOf(to)) faults.push_back("mnemonic");
      if (!faults.empty())
        report << lang << " " << id << " (" << en->second.folder << "): " << Joined(faults) << ": \"" << to
               << "\"\n";
    }
  }
  EXPECT_TRUE(report.str().empty()) << report.str();
}

TEST(LanguageCatalogues, EachLoadsWithoutARefusedLine) {
  for (const std::string lang : kCatalogueLanguages) {
    if (!fs::exists(CataloguePath(lang))) continue;  // reported by the first test
    std::string error;
    EXPECT_TRUE(platform::LoadCatalogue(CataloguePath(lang).string(), &error)) << lang << ": " << error;
    // Loading and clearing work on state shared by the process, so it is emptied before the next
    // language and before other tests look up texts.
    platform::ClearCatalogue();
  }
}

}  // namespace
