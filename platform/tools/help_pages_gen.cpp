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
// Lines starting with '#' and empty lines are skipped.
//
// usage: help_pages_gen OUT_FOLDER SOURCE...
// Writes OUT/velkorfoam_help/{<pages>,help_map.tsv,dialogs.htm,commands.htm}
// and OUT/cshelp/cshelp.txt; each file only when it changed.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/html_template.h"
#include "platform/tools/string_sources.h"

namespace {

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

std::string EscapeHtml(const std::string& s) { return CHtmlTemplate::EscapeHtml(s); }

std::string PageHead(const std::string& title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
         "</title><link rel=\"stylesheet\" href=\"help.css\"></head><body>\n<h1>" + EscapeHtml(title) + "</h1>\n";
}

const char* kPageFoot = "<p class=\"nav\"><a href=\"index.htm\">Contents</a></p>\n</body></html>\n";

std::string PageHtml(const HelpGenPage& p) {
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
    html += "<p class=\"see\">See also:";
    for (const auto& [file, text] : p.links) html += " <a href=\"" + file + "\">" + EscapeHtml(text) + "</a>";
    html += "</p>\n";
  }
  return html + kPageFoot;
}

std::string ListHtml(const std::string& title, const std::vector<const HelpGenPage*>& pages) {
  std::string html = PageHead(title) + "<ul>\n";
  for (const HelpGenPage* p : pages)
    html += "<li><a href=\"" + p->file + "\">" + EscapeHtml(p->command ? p->word + " - " + p->title : p->title) +
            "</a></li>\n";
  return html + "</ul>\n" + kPageFoot;
}

bool ParseHelpSource(const std::string& content, const std::string& path, std::vector<HelpGenPage>& pages,
                     std::string* why) {
  std::istringstream in(content);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *why = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto f = SplitTabs(line);
    const std::string& kind = f[0];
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: help_pages_gen OUT_FOLDER [SOURCE...]\n";
    return 2;
  }
  std::vector<HelpGenPage> pages;
  std::string error;
  const std::vector<std::string> inputs(argv + 2, argv + argc);
  if (!platform::tools::AddInputFiles(
          inputs,
          [&](const std::string& content, const std::string& path, std::string* why) {
            return ParseHelpSource(content, path, pages, why);
          },
          &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  const std::string out = argv[1];
  const std::string mainFolder = out + "/velkorfoam_help/";
  std::map<std::string, const HelpGenPage*> byFile;
  std::map<unsigned, std::string> popups, topicMap;
  std::vector<const HelpGenPage*> dialogs, commands;
  for (const auto& p : pages) {
    if (!byFile.emplace(p.file, &p).second) {
      std::cerr << p.source << ": page " << p.file << " is written twice\n";
      return 1;
    }
    (p.command ? commands : dialogs).push_back(&p);
    std::vector<int> ids;
    if (!p.command) ids.push_back(p.dialogId);
    for (const auto& section : p.sections) ids.push_back(section.dialogId);
    for (int id : ids)
      if (!topicMap.emplace(0x20000u + static_cast<unsigned>(id), p.file).second) {
        std::cerr << p.source << ": dialog " << id << " has two pages\n";
        return 1;
      }
    for (const auto& c : p.controls) {
      const auto [it, fresh] = popups.emplace(c.topic, c.text);
      if (!fresh && it->second != c.text) {
        std::cerr << p.source << ": popup topic " << c.topic << " has two texts\n";
        return 1;
      }
    }
  }
  auto write = [&](const std::string& path, const std::string& text) {
    return platform::tools::WriteIfChanged(path, text, &error);
  };
  bool ok = true;
  for (const auto& [file, page] : byFile) ok = ok && write(mainFolder + file, PageHtml(*page));
  std::string map, topics;
  char number[32];
  for (const auto& [topic, file] : topicMap) {
    std::snprintf(number, sizeof number, "0x%X", topic);
    map += std::string(number) + "\t" + file + "\n";
  }
  for (const auto& [topic, text] : popups) topics += std::to_string(topic) + "\t" + text + "\n";
  ok = ok && write(mainFolder + "help_map.tsv", map) && write(mainFolder + "dialogs.htm", ListHtml("Dialogs", dialogs)) &&
       write(mainFolder + "commands.htm", ListHtml("Command words", commands)) &&
       write(out + "/cshelp/cshelp.txt", topics);
  if (!ok) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
