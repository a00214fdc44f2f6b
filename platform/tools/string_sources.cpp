#include "platform/tools/string_sources.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/string_id_name.h"

namespace platform::tools {
namespace {

// Quotes bare double quotes and lone backslashes; keeps the escapes the file already has.
std::string Quoted(std::string_view text) {
  std::string quoted;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\\' && k + 1 < text.size()) {
      quoted += c;
      quoted += text[++k];
    } else if (c == '\\') {
      quoted += "\\\\";
    } else if (c == '"') {
      quoted += "\\\"";
    } else {
      quoted += c;
    }
  }
  return quoted;
}

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool StringSources::Add(std::string_view content, const std::string& fileName, std::string* error) {
  int lineNo = 0;
  while (!content.empty()) {
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = fileName + ":" + std::to_string(lineNo);
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab > 9 || line.find_first_not_of("0123456789") != tab)
      return Fail(error, where + ": expected number<TAB>text or number<TAB>Name<TAB>text");
    const long id = std::stol(std::string(line.substr(0, tab)));
    std::string_view rest = line.substr(tab + 1);
    std::string_view name;
    if (const auto second = rest.find('\t'); second != std::string_view::npos) {
      name = rest.substr(0, second);
      rest.remove_prefix(second + 1);
      if (!IsTextIdName(name))
        return Fail(error, where + ": '" + std::string(name) +
                               "' is not a name (a capital letter, then letters and digits);"
                               " write a tab in a text as \\t");
      if (rest.find('\t') != std::string_view::npos)
        return Fail(error, where + ": a raw tab in the text; write it as \\t");
    }
    const std::string quoted = Quoted(rest);
    auto [it, inserted] = byId_.emplace(id, StringSource{quoted, where, {}, {}});
    StringSource& entry = it->second;
    if (!inserted && entry.text != quoted)
      return Fail(error, where + ": text " + std::to_string(id) + " already defined at " + entry.where);
    if (name.empty()) continue;
    if (!entry.name.empty() && entry.name != name)
      return Fail(error, where + ": text " + std::to_string(id) + " named " + std::string(name) + ", but " +
                             entry.name + " at " + entry.nameWhere);
    const auto [named, fresh] = byName_.emplace(std::string(name), id);
    if (!fresh && named->second != id)
      return Fail(error, where + ": name " + std::string(name) + " given to " + std::to_string(id) + ", but to " +
                             std::to_string(named->second) + " at " + byId_.at(named->second).nameWhere);
    if (entry.name.empty()) {
      entry.name = std::string(name);
      entry.nameWhere = where;
    }
  }
  return true;
}

std::string StringSources::TableCpp() const {
  std::ostringstream out;
  out << "// Generated from the folders' strings_en.tsv files; do not edit.\n"
         "#include \"platform/string_table.h\"\n\nnamespace platform::detail {\n"
         "const BuiltinString kBuiltinStrings[] = {\n";
  for (const auto& [id, t] : byId_) out << "    {" << id << ", \"" << t.text << "\"},\n";
  out << "    {-1, \"\"},\n};\n}  // namespace platform::detail\n";
  return out.str();
}

std::string StringSources::IdsHeader() const {
  std::ostringstream out;
  out << "// Generated from the folders' strings_en.tsv files; do not edit.\n"
         "#pragma once\n\nnamespace platform::text_id {\n";
  for (const auto& [id, t] : byId_) {
    if (!t.name.empty()) out << "inline constexpr int k" << t.name << " = " << id << ";\n";
  }
  out << "}  // namespace platform::text_id\n";
  return out.str();
}

bool WriteIfChanged(const std::string& path, const std::string& content, std::string* error) {
  {
    std::ifstream old(path, std::ios::binary);
    std::stringstream buf;
    buf << old.rdbuf();
    if (old && buf.str() == content) return true;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return Fail(error, path + ": cannot write: " + std::strerror(errno));
  file << content;
  file.close();
  if (!file) return Fail(error, path + ": cannot write");
  return true;
}

bool AddInputFiles(const std::vector<std::string>& paths, const AddSource& add, std::string* error) {
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      if (error) *error = path + ": cannot open: " + std::strerror(errno);
      return false;
    }
    std::stringstream content;
    content << in.rdbuf();
    if (!add(content.str(), path, error)) return false;
  }
  return true;
}

}  // namespace platform::tools
