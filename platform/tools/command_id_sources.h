#pragma once
// Reading the table of command ids for the generator. A line is
// "number<TAB>Name"; "#" starts a comment line. Each name gets
// "platform::command_id::kName" in the generated header. Several names may
// share a number: the same id means different commands in different menus.

#include <map>
#include <string>
#include <string_view>

namespace platform::tools {

class CommandIdSources {
 public:
  // Adds one file's lines. False with "file:line: reason" on a bad line or a
  // name given twice.
  bool Add(std::string_view content, const std::string& fileName, std::string* error);

  std::string IdsHeader() const;

 private:
  struct Entry {
    long id;
    std::string where;
  };
  std::map<std::string, Entry> byName_;
};

}  // namespace platform::tools
