#pragma once
// The CAD commands that can be given aliases: name (the command-line
// keyword), description and category, read at start-up from "CadComm.cmd",
// and the names of the 15 categories.

#include <cstdint>
#include <string>
#include <vector>

class CommandTable {
 public:
  static constexpr int kCategoryCount = 15;
  static constexpr uint32_t kMacroCategory = 0;

  virtual ~CommandTable() = default;

  // The category names, then folder + "CadComm.cmd". A file that cannot be
  // opened shows the file error message and leaves the table empty.
  void Load(const std::string& folder);

  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int i) const { return names_.at(static_cast<size_t>(i)); }
  const std::string& Description(int i) const { return descriptions_.at(static_cast<size_t>(i)); }
  uint32_t Category(int i) const { return categories_.at(static_cast<size_t>(i)); }
  // Index of the first command of exactly that name; -1 when none.
  int Find(const std::string& name) const;

  int CategoryCount() const { return static_cast<int>(categoryNames_.size()); }
  // Empty for a number without a name.
  std::string CategoryName(int i) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> descriptions_;
  std::vector<uint32_t> categories_;
  std::vector<std::string> categoryNames_;
};

CommandTable& TheCommandTable();
