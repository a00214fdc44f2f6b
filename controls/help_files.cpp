#include "controls/help_files.h"

#include <cstdlib>
#include <fstream>

#include "platform/paths.h"
#include "platform/text.h"

namespace controls::help {
namespace {

const char* const kTopicMarker = "::/";

std::string HelpFolderFor(const std::string& compiledFile, const std::string& stem) {
  return platform::paths::Join(platform::paths::Join(platform::paths::Parent(compiledFile), "help"), stem) + "/";
}

// "cshelp_it" -> "cshelp", "brundelfoam_help_ita" -> "brundelfoam_help".
std::string EnglishStem(const std::string& stem) {
  const auto underscore = stem.rfind('_');
  if (underscore == std::string::npos) return {};
  const std::string tail = stem.substr(underscore + 1);
  if (tail.size() < 2 || tail.size() > 3) return {};
  for (char c : tail)
    if (c < 'a' || c > 'z') return {};
  return stem.substr(0, underscore);
}

}  // namespace

uint32_t ControlTopic(int templateId, int controlId) {
  return (static_cast<uint32_t>(templateId) << 16) | (static_cast<uint32_t>(controlId) & 0xFFFF);
}

std::string HelpFolderOf(const std::string& compiledFile) {
  if (compiledFile.empty()) return {};
  const std::string stem = platform::paths::Stem(compiledFile);
  std::string folder = HelpFolderFor(compiledFile, stem);
  if (platform::paths::FolderExists(folder)) return folder;
  return EnglishHelpFolderOf(compiledFile);
}

std::string EnglishHelpFolderOf(const std::string& compiledFile) {
  const std::string english = EnglishStem(platform::paths::Stem(compiledFile));
  if (english.empty()) return {};
  const std::string folder = HelpFolderFor(compiledFile, english);
  return platform::paths::FolderExists(folder) ? folder : std::string();
}

bool HelpFileExists(const std::string& compiledFile) { return !HelpFolderOf(compiledFile).empty(); }

bool IsHelpAddress(const std::string& address) {
  const std::string file = address.substr(0, address.find(kTopicMarker));
  return platform::paths::HasExtension(file, ".chm");
}

HelpTarget ResolveHelpAddress(const std::string& address) {
  HelpTarget t;
  const auto marker = address.find(kTopicMarker);
  const std::string compiled = address.substr(0, marker);
  std::string page = marker == std::string::npos ? std::string("index.htm") : address.substr(marker + 3);
  if (const auto hash = page.find('#'); hash != std::string::npos) {
    t.fragment = page.substr(hash + 1);
    page.resize(hash);
  }
  const std::string folder = HelpFolderOf(compiled);
  if (compiled.empty() || folder.empty()) {
    t.missing = compiled.empty() ? address : compiled;
    return t;
  }
  std::string file = folder + page;
  if (page.empty() || page.find("..") != std::string::npos) {
    t.missing = file;
    return t;
  }
  // A page the language's folder lacks is read in English.
  if (!platform::paths::FileExists(file)) {
    const std::string english = EnglishHelpFolderOf(compiled);
    if (english.empty() || english == folder || !platform::paths::FileExists(english + page)) {
      t.missing = file;
      return t;
    }
    file = english + page;
  }
  t.file = file;
  return t;
}

std::string MappedPage(const std::string& compiledFile, unsigned topic) {
  std::string folder = HelpFolderOf(compiledFile);
  if (folder.empty()) return {};
  if (!platform::paths::FileExists(folder + "help_map.tsv")) folder = EnglishHelpFolderOf(compiledFile);
  std::ifstream in(folder + "help_map.tsv", std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    if (std::strtoul(line.substr(0, tab).c_str(), nullptr, 0) == topic) return line.substr(tab + 1);
  }
  return {};
}

std::string TopicText(const std::string& topicsFile, uint32_t topic) {
  std::ifstream in(topicsFile, std::ios::binary);
  const std::string wanted = std::to_string(topic);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos || line.compare(0, tab, wanted) != 0) continue;
    std::string text = platform::text::FromStored(line.substr(tab + 1));
    return platform::text::ReplaceAll(std::move(text), "\\n", "\n");
  }
  return {};
}

}  // namespace controls::help
