// Builds the program's help folders from the help sources: one page per
// dialog (its caption, what it is for, a table of its controls), one page per
// command word, the popup texts of the controls ("topic<TAB>text" lines of
// cshelp.txt) and the map from dialog topic numbers to pages. A dialog's page
// and its controls' popups come from the same lines, so they never disagree.
//
// Source lines (tab-separated):
//   dialog  <id>  <page name or ->  <caption>     starts a dialog
//   para    <text>                                 a paragraph of the current page
//   control <control id>  <label>  <popup text>    a control of the current dialog
//   popup   <topic>  <label>  <text>               a popup with a topic number of its own
//   see     <page file>  <link text>               a link below the current page
//   also    <id>  <caption>  <text>                another dialog (a page of the same
//                                                  sheet) whose topic is the current page
//   section <title>  <text>                        a titled part below the page's fields, for
//                                                  a topic another window opens on the same
//                                                  page; more lines of one title add paragraphs
//   command <WORD>  <title>  <text>                starts a command word's page
//   word    <key>  <text>                          a word of the pages' frame (contents link,
//                                                  "See also:", the two lists' titles)
// Lines starting with '#' and empty lines are skipped.
//
// Languages: HELP/lang/<xx>/src/<file>.txt is the translation of HELP/src/<file>.txt,
// line for line (same kinds, ids, page names, placeholders and links); a
// language's static page HELP/lang/<xx>/static/<folder>/<page> translates
// HELP/static/<folder>/<page>. A language's folders are "<folder>_<xx>" (the
// help file "<folder>_<xx>.chm" the program opens under that language) and
// hold the English file wherever the language has none yet, or none that
// matches.
//
// usage: help_pages_gen OUT_FOLDER HELP_FOLDER
//          writes OUT/<folder>[_xx]/ for every static folder and language:
//          the static pages, help.css, and in velkorfoam_help[_xx]/ the
//          generated pages, help_map.tsv, dialogs.htm, commands.htm, in
//          cshelp[_xx]/ the popups file cshelp[_xx].txt; each file only when
//          it changed. A translated file that does not match its English one
//          is reported and its English file used instead.
//        help_pages_gen --check HELP_FOLDER
//          also wants every language that has a folder to translate every
//          English source and page; lists every problem.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/html_template.h"
#include "platform/tools/string_sources.h"

namespace fs = std::filesystem;

namespace {

// The languages the help ships in besides English, as the help file names end.
const char* const kLanguages[] = {"it", "de", "fr", "es", "pt"};
const char* const kMainFolder = "velkorfoam_help";
const char* const kPopupFolder = "cshelp";
const char* const kWordKeys[] = {"contents", "see_also", "dialogs", "commands"};

struct HelpGenControl {
  unsigned topic = 0;
  std::string label, text;
};

struct HelpGenSection {
  int dialogId = 0;
  std::string caption, text;
};

struct HelpGenPage {
  bool command = false;
  int dialogId = 0;
  std::vector<HelpGenSection> sections;
  std::string word, file, title, source;
  std::vector<std::string> paragraphs;
  std::vector<HelpGenControl> controls;
  std::vector<std::pair<std::string, std::vector<std::string>>> trailing;
  std::vector<std::pair<std::string, std::string>> links;
};

struct HelpGenSources {
  std::vector<HelpGenPage> pages;
  std::map<std::string, std::string> words;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return parts;
}

std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool ReadWhole(const fs::path& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buf;
  buf << in.rdbuf();
  *content = buf.str();
  return true;
}

std::string EscapeHtml(const std::string& s) { return CHtmlTemplate::EscapeHtml(s); }

std::string PageHead(const std::string& title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
         "</title><link rel=\"stylesheet\" href=\"help.css\"></head><body>\n<h1>" + EscapeHtml(title) + "</h1>\n";
}

std::string PageFoot(const HelpGenSources& s) {
  return "<p class=\"nav\"><a href=\"index.htm\">" + EscapeHtml(s.words.at("contents")) + "</a></p>\n</body></html>\n";
}

std::string PageHtml(const HelpGenSources& s, const HelpGenPage& p) {
  std::string html = PageHead(p.title);
  for (const auto& para : p.paragraphs) html += "<p>" + para + "</p>\n";
  for (const auto& section : p.sections)
    html += "<h2>" + EscapeHtml(section.caption) + "</h2>\n<p>" + section.text + "</p>\n";
  if (!p.controls.empty()) {
    html += "<table class=\"fields\">\n";
    for (const auto& c : p.controls)
      html += "<tr><th>" + EscapeHtml(c.label) + "</th><td>" + EscapeHtml(c.text) + "</td></tr>\n";
    html += "</table>\n";
  }
  for (const auto& [title, paragraphs] : p.trailing) {
    html += "<h2>" + EscapeHtml(title) + "</h2>\n";
    for (const auto& para : paragraphs) html += "<p>" + para + "</p>\n";
  }
  if (!p.links.empty()) {
    html += "<p class=\"see\">" + EscapeHtml(s.words.at("see_also"));
    for (const auto& [file, text] : p.links) html += " <a href=\"" + file + "\">" + EscapeHtml(text) + "</a>";
    html += "</p>\n";
  }
  return html + PageFoot(s);
}

std::string ListHtml(const HelpGenSources& s, const std::string& title, const std::vector<const HelpGenPage*>& pages) {
  std::string html = PageHead(title) + "<ul>\n";
  for (const HelpGenPage* p : pages)
    html += "<li><a href=\"" + p->file + "\">" + EscapeHtml(p->command ? p->word + " - " + p->title : p->title) +
            "</a></li>\n";
  return html + "</ul>\n" + PageFoot(s);
}

bool ParseHelpSource(const std::string& content, const std::string& path, HelpGenSources& sources, std::string* why) {
  std::vector<HelpGenPage>& pages = sources.pages;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *why = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  for (const std::string& line : Lines(content)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto f = SplitTabs(line);
    const std::string& kind = f[0];
    if (kind == "word") {
      if (f.size() != 3) return fail("expected 2 fields after word");
      sources.words[f[1]] = f[2];
      continue;
    }
    if (kind == "dialog" || kind == "command") {
      if (f.size() != 4) return fail("expected 3 fields after " + kind);
      HelpGenPage p;
      p.source = path;
      if (kind == "dialog") {
        p.dialogId = std::atoi(f[1].c_str());
        if (p.dialogId <= 0 || p.dialogId > 0xFFFF) return fail("bad dialog id " + f[1]);
        p.file = (f[2] == "-" ? "dialog_" + f[1] : f[2]) + ".htm";
        p.title = f[3];
      } else {
        p.command = true;
        p.word = f[1];
        p.file = "ACR." + f[1] + ".htm";
        p.title = f[2];
        p.paragraphs.push_back(f[3]);
      }
      pages.push_back(std::move(p));
      continue;
    }
    if (pages.empty()) return fail(kind + " before any dialog or command");
    HelpGenPage& p = pages.back();
    if (kind == "para" && f.size() == 2) {
      p.paragraphs.push_back(f[1]);
    } else if (kind == "control" && f.size() == 4) {
      const int id = std::atoi(f[1].c_str());
      if (p.command || id <= 0 || id > 0xFFFF) return fail("bad control " + f[1]);
      p.controls.push_back({(static_cast<unsigned>(p.dialogId) << 16) | static_cast<unsigned>(id), f[2], f[3]});
    } else if (kind == "popup" && f.size() == 4) {
      p.controls.push_back({static_cast<unsigned>(std::strtoul(f[1].c_str(), nullptr, 10)), f[2], f[3]});
    } else if (kind == "also" && f.size() == 4) {
      const int id = std::atoi(f[1].c_str());
      if (p.command || id <= 0 || id > 0xFFFF) return fail("bad dialog id " + f[1]);
      p.sections.push_back({id, f[2], f[3]});
    } else if (kind == "section" && f.size() == 3) {
      if (p.trailing.empty() || p.trailing.back().first != f[1]) p.trailing.emplace_back(f[1], std::vector<std::string>{});
      p.trailing.back().second.push_back(f[2]);
    } else if (kind == "see" && f.size() == 3) {
      p.links.emplace_back(f[1], f[2]);
    } else {
      return fail("unknown line kind or field count: " + kind);
    }
    if (!p.controls.empty() && p.controls.back().text.empty()) return fail("a popup without text");
  }
  return true;
}

// What a translation must keep of a text: its printf and brace placeholders,
// its line breaks and the targets of its links and pictures.
std::multiset<std::string> Keepers(const std::string& text) {
  static const std::regex kKeeper(R"re(%[-+0#]*[0-9]*(?:\.[0-9]+)?[sdifguxXc]|\{[0-9A-Za-z_]*\}|\\n|\b(?:href|src|id|name)\s*=\s*"[^"]*")re");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kKeeper); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

std::string Joined(const std::multiset<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : " ") + i;
  return s.empty() ? "nothing" : s;
}

// The fields of a line kind that a translation keeps as they are.
std::vector<size_t> FixedFields(const std::string& kind) {
  if (kind == "dialog") return {1, 2};
  if (kind == "para" || kind == "section") return {};
  return {1};  // control, popup, see, also, command, word
}

// The problems of a translated source against its English one, line by line.
std::vector<std::string> CompareSource(const std::string& english, const std::string& translated,
                                       const std::string& where) {
  std::vector<std::string> problems;
  const auto en = Lines(english), tr = Lines(translated);
  if (en.size() != tr.size())
    problems.push_back(where + ": " + std::to_string(tr.size()) + " lines, the English file has " +
                       std::to_string(en.size()));
  std::string enSection, trSection;
  for (size_t i = 0; i < std::min(en.size(), tr.size()); ++i) {
    const std::string at = where + ":" + std::to_string(i + 1) + ": ";
    const bool enSkip = en[i].empty() || en[i][0] == '#', trSkip = tr[i].empty() || tr[i][0] == '#';
    if (enSkip || trSkip) {
      if (en[i].empty() != tr[i].empty() || enSkip != trSkip)
        problems.push_back(at + "the English line is " + (en[i].empty() ? "empty" : enSkip ? "a comment" : "a " + SplitTabs(en[i])[0] + " line"));
      continue;
    }
    const auto ef = SplitTabs(en[i]), tf = SplitTabs(tr[i]);
    if (ef[0] != tf[0]) {
      problems.push_back(at + "kind " + tf[0] + ", the English line is " + ef[0]);
      continue;
    }
    if (ef.size() != tf.size()) {
      problems.push_back(at + std::to_string(tf.size()) + " fields, the English line has " + std::to_string(ef.size()));
      continue;
    }
    const auto fixed = FixedFields(ef[0]);
    for (size_t k = 1; k < ef.size(); ++k) {
      if (std::find(fixed.begin(), fixed.end(), k) != fixed.end()) {
        if (ef[k] != tf[k]) problems.push_back(at + "\"" + tf[k] + "\" where the English line has \"" + ef[k] + "\"");
        continue;
      }
      if (tf[k].empty() != ef[k].empty()) problems.push_back(at + "field " + std::to_string(k) + " is empty in one of the two");
      const auto ek = Keepers(ef[k]), tk = Keepers(tf[k]);
      if (ek != tk) problems.push_back(at + "keeps " + Joined(tk) + ", the English line " + Joined(ek));
    }
    if (ef[0] == "section") {
      // Lines of one title make one part: the translation groups them alike.
      if ((ef[1] == enSection) != (tf[1] == trSection))
        problems.push_back(at + "the section's title must " + std::string(ef[1] == enSection ? "" : "not ") +
                           "repeat the one of the line before, as in English");
      enSection = ef[1];
      trSection = tf[1];
    } else {
      enSection.clear();
      trSection.clear();
    }
  }
  return problems;
}

// The problems of a translated static page: the links, pictures and anchors
// of its English page, neither more nor fewer.
std::vector<std::string> CompareStatic(const std::string& english, const std::string& translated,
                                       const std::string& where) {
  const auto ek = Keepers(english), tk = Keepers(translated);
  if (ek == tk) return {};
  std::multiset<std::string> missing, extra;
  std::set_difference(ek.begin(), ek.end(), tk.begin(), tk.end(), std::inserter(missing, missing.end()));
  std::set_difference(tk.begin(), tk.end(), ek.begin(), ek.end(), std::inserter(extra, extra.end()));
  std::string what = where + ":";
  if (!missing.empty()) what += " lacks " + Joined(missing);
  if (!extra.empty()) what += std::string(missing.empty() ? "" : ";") + " adds " + Joined(extra);
  return {what};
}

std::vector<fs::path> FilesUnder(const fs::path& root) {
  std::vector<fs::path> files;
  if (!fs::is_directory(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root));
  std::sort(files.begin(), files.end());
  return files;
}

bool IsPage(const fs::path& p) { return p.extension() == ".htm" || p.extension() == ".html"; }

// One language's files: for each English source or static file, the one to
// build from (the translation when it exists), and the problems found.
struct LanguageFiles {
  std::vector<fs::path> sources;
  std::vector<std::pair<fs::path, fs::path>> statics;  // from, relative to the static folder
  std::vector<std::string> problems;
  bool present = false;
};

LanguageFiles CollectLanguage(const fs::path& help, const std::string& lang, bool wantComplete) {
  LanguageFiles l;
  const fs::path root = help / "lang" / lang;
  l.present = fs::is_directory(root);
  const std::string name = "lang/" + lang + "/";
  std::set<fs::path> englishSources, englishStatics;
  for (const auto& rel : FilesUnder(help / "src")) {
    englishSources.insert(rel);
    const fs::path mine = root / "src" / rel;
    if (!fs::exists(mine)) {
      if (wantComplete && l.present) l.problems.push_back(name + "src/" + rel.generic_string() + ": missing");
      l.sources.push_back(help / "src" / rel);
      continue;
    }
    std::string en, tr;
    ReadWhole(help / "src" / rel, &en);
    ReadWhole(mine, &tr);
    const auto found = CompareSource(en, tr, name + "src/" + rel.generic_string());
    l.problems.insert(l.problems.end(), found.begin(), found.end());
    l.sources.push_back(found.empty() ? mine : help / "src" / rel);
  }
  for (const auto& rel : FilesUnder(help / "static")) {
    englishStatics.insert(rel);
    const fs::path mine = root / "static" / rel;
    if (!fs::exists(mine)) {
      if (wantComplete && l.present && IsPage(rel))
        l.problems.push_back(name + "static/" + rel.generic_string() + ": missing");
      l.statics.emplace_back(help / "static" / rel, rel);
      continue;
    }
    std::vector<std::string> found;
    if (IsPage(rel)) {
      std::string en, tr;
      ReadWhole(help / "static" / rel, &en);
      ReadWhole(mine, &tr);
      found = CompareStatic(en, tr, name + "static/" + rel.generic_string());
    }
    l.problems.insert(l.problems.end(), found.begin(), found.end());
    l.statics.emplace_back(found.empty() ? mine : help / "static" / rel, rel);
  }
  for (const auto& rel : FilesUnder(root / "src"))
    if (!englishSources.count(rel)) l.problems.push_back(name + "src/" + rel.generic_string() + ": no English file of that name");
  for (const auto& rel : FilesUnder(root / "static"))
    if (!englishStatics.count(rel))
      l.problems.push_back(name + "static/" + rel.generic_string() + ": no English file of that name");
  return l;
}

std::vector<fs::path> EnglishSources(const fs::path& help) {
  std::vector<fs::path> files;
  for (const auto& rel : FilesUnder(help / "src")) files.push_back(help / "src" / rel);
  return files;
}

// Builds one language's folders ("<folder><suffix>") into out.
bool BuildLanguage(const fs::path& out, const fs::path& help, const std::string& suffix,
                   const std::vector<fs::path>& sourceFiles, const std::vector<std::pair<fs::path, fs::path>>& statics,
                   std::string* error) {
  HelpGenSources sources;
  std::vector<std::string> inputs;
  for (const auto& f : sourceFiles) inputs.push_back(f.string());
  if (!platform::tools::AddInputFiles(
          inputs,
          [&](const std::string& content, const std::string& path, std::string* why) {
            return ParseHelpSource(content, path, sources, why);
          },
          error))
    return false;
  for (const char* key : kWordKeys)
    if (!sources.words.count(key)) {
      *error = std::string("the help sources give no word ") + key;
      return false;
    }
  auto write = [&](const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return platform::tools::WriteIfChanged(path.string(), text, error);
  };
  // The static folders, each with the style sheet.
  std::set<std::string> folders = {kMainFolder, kPopupFolder};
  for (const auto& [from, rel] : statics) folders.insert(rel.begin()->string());
  std::string css;
  if (!ReadWhole(help / "help.css", &css)) {
    *error = (help / "help.css").string() + ": cannot read";
    return false;
  }
  for (const auto& folder : folders)
    if (!write(out / (folder + suffix) / "help.css", css)) return false;
  for (const auto& [from, rel] : statics) {
    std::string content;
    if (!ReadWhole(from, &content)) {
      *error = from.string() + ": cannot read";
      return false;
    }
    fs::path to = out / (rel.begin()->string() + suffix);
    for (auto part = std::next(rel.begin()); part != rel.end(); ++part) to /= *part;
    if (!write(to, content)) return false;
  }

  const fs::path mainFolder = out / (kMainFolder + suffix);
  std::map<std::string, const HelpGenPage*> byFile;
  std::map<unsigned, std::string> popups, topicMap;
  std::vector<const HelpGenPage*> dialogs, commands;
  for (const auto& p : sources.pages) {
    if (!byFile.emplace(p.file, &p).second) {
      *error = p.source + ": page " + p.file + " is written twice";
      return false;
    }
    (p.command ? commands : dialogs).push_back(&p);
    std::vector<int> ids;
    if (!p.command) ids.push_back(p.dialogId);
    for (const auto& section : p.sections) ids.push_back(section.dialogId);
    for (int id : ids)
      if (!topicMap.emplace(0x20000u + static_cast<unsigned>(id), p.file).second) {
        *error = p.source + ": dialog " + std::to_string(id) + " has two pages";
        return false;
      }
    for (const auto& c : p.controls) {
      const auto [it, fresh] = popups.emplace(c.topic, c.text);
      if (!fresh && it->second != c.text) {
        *error = p.source + ": popup topic " + std::to_string(c.topic) + " has two texts";
        return false;
      }
    }
  }
  for (const auto& [file, page] : byFile)
    if (!write(mainFolder / file, PageHtml(sources, *page))) return false;
  std::string map, topics;
  char number[32];
  for (const auto& [topic, file] : topicMap) {
    std::snprintf(number, sizeof number, "0x%X", topic);
    map += std::string(number) + "\t" + file + "\n";
  }
  for (const auto& [topic, text] : popups) topics += std::to_string(topic) + "\t" + text + "\n";
  const std::string popupName = kPopupFolder + suffix;
  return write(mainFolder / "help_map.tsv", map) &&
         write(mainFolder / "dialogs.htm", ListHtml(sources, sources.words.at("dialogs"), dialogs)) &&
         write(mainFolder / "commands.htm", ListHtml(sources, sources.words.at("commands"), commands)) &&
         write(out / popupName / (popupName + ".txt"), topics);
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 3) {
    std::cerr << "usage: help_pages_gen OUT_FOLDER HELP_FOLDER\n       help_pages_gen --check HELP_FOLDER\n";
    return 2;
  }
  const fs::path help = argv[2];
  if (!fs::is_directory(help / "src")) {
    std::cerr << (help / "src").string() << ": no help sources there\n";
    return 1;
  }
  std::vector<std::string> problems;
  std::vector<std::pair<std::string, LanguageFiles>> languages;
  for (const char* lang : kLanguages) {
    LanguageFiles l = CollectLanguage(help, lang, check);
    problems.insert(problems.end(), l.problems.begin(), l.problems.end());
    languages.emplace_back(lang, std::move(l));
  }
  if (check) {
    for (const auto& p : problems) std::cerr << p << "\n";
    if (!problems.empty()) {
      std::cerr << problems.size() << " problem(s) in the translated help\n";
      return 1;
    }
    for (const auto& [lang, l] : languages)
      std::cout << lang << ": " << (l.present ? "translated" : "English pages") << "\n";
    return 0;
  }
  // A translation that no longer matches its English file (the English one
  // changed since) is left out of the build: its language reads the English
  // file until the translation follows; the check names what to mend.
  for (const auto& p : problems) std::cerr << "warning: " << p << "\n";
  if (!problems.empty()) std::cerr << "warning: the English files are built in place of these translations\n";
  const fs::path out = argv[1];
  std::string error;
  std::vector<std::pair<fs::path, fs::path>> englishStatics;
  for (const auto& rel : FilesUnder(help / "static")) englishStatics.emplace_back(help / "static" / rel, rel);
  bool ok = BuildLanguage(out, help, "", EnglishSources(help), englishStatics, &error);
  for (const auto& [lang, l] : languages)
    ok = ok && BuildLanguage(out, help, "_" + lang, l.sources, l.statics, &error);
  if (!ok) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
