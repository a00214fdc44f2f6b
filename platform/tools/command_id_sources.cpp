#include "platform/tools/command_id_sources.h"

#include <sstream>
#include <vector>

#include "platform/string_id_name.h"

namespace platform::tools {

bool CommandIdSources::Add(std::string_view content, const std::string& fileName, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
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
      return fail(where + ": expected number<TAB>Name");
    const std::string_view name = line.substr(tab + 1);
    if (!IsTextIdName(name))
      return fail(where + ": '" + std::string(name) + "' is not a name (a capital letter, then letters and digits)");
    const long id = std::stol(std::string(line.substr(0, tab)));
    const auto [it, fresh] = byName_.emplace(std::string(name), Entry{id, where});
    if (!fresh)
      return fail(where + ": name " + std::string(name) + " already given to " + std::to_string(it->second.id) +
                  " at " + it->second.where);
  }
  return true;
}

std::string CommandIdSources::IdsHeader() const {
  // In id order, so the header reads like the table of commands.
  std::multimap<long, const std::string*> byId;
  for (const auto& [name, entry] : byName_) byId.emplace(entry.id, &name);
  std::ostringstream out;
  out << "// Generated from the table of command ids; do not edit.\n"
         "#pragma once\n\nnamespace platform::command_id {\n";
  for (const auto& [id, name] : byId) out << "inline constexpr int k" << *name << " = " << id << ";\n";
  out << "}  // namespace platform::command_id\n";
  return out.str();
}

}  // namespace platform::tools
