#pragma once
// Reading the folders' strings_en.tsv files for the string table generator.
// A line is "number<TAB>text" or "number<TAB>Name<TAB>text"; "#" starts a
// comment line; the text keeps C escapes (\n, \t, \\, \") and holds no raw tab.
// A named text gets "platform::text_id::kName" in the generated header.

#include <map>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

namespace platform::tools {

struct StringSource {
  std::string text;  // quoted for a C string literal
  std::string where;  // file:line of its first definition
  std::string name;
  std::string nameWhere;
};

class StringSources {
 public:
  // Adds one file's lines. False with "file:line: reason" on a bad line, a
  // second text or name for one number, or one name for two numbers.
  bool Add(std::string_view content, const std::string& fileName, std::string* error);

  std::string TableCpp() const;
  std::string IdsHeader() const;

 private:
  std::map<long, StringSource> byId_;
  std::map<std::string, long> byName_;
};

// Writes content unless the file already holds exactly that, so an unchanged
// header does not rebuild its readers.
bool WriteIfChanged(const std::string& path, const std::string& content, std::string* error);

// Hands each named input file's content and path to add, in order; false
// with the reason in error at the first file that cannot be read or added.
using AddSource = std::function<bool(const std::string& content, const std::string& path, std::string* error)>;
bool AddInputFiles(const std::vector<std::string>& paths, const AddSource& add, std::string* error);

}  // namespace platform::tools
