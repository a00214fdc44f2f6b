/*
 * Reads the command list from a file into three parallel vectors, where one index gives a
 * command's name, description and category. Until Load has run, lookups find nothing; a second
 * Load replaces what the first one read. TheCommandTable gives the one shared table, created empty
 * on first use.
 */
#include "drawing_view/command_table.h"

#include "platform/csv_record.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

void CommandTable::Load(const std::string& folder) {
  namespace id = platform::text_id;
  // The position in this list is the category number, so kMacroCategory, 0, needs the macro name
  // first; reordering the list would rename the categories of the commands.
  categoryNames_.clear();
  for (int text : {id::kCategoryMacro, id::kCategoryDraw, id::kCategoryModify, id::kCategorySelection,
                   id::kCategoryEdit, id::kCategoryTools, id::kCategoryWindow, id::kCategoryFormat,
                   id::kToolbarSnap, id::kCategoryInsert, id::kCategoryDimensions, id::kCategoryFile, id::kPrint,
                   id::kCategoryCam, id::kCategoryMore})
    categoryNames_.push_back(platform::LoadText(text));

  names_.clear();
  descriptions_.clear();
  categories_.clear();
  ReadCsvFile(folder + "CadComm.cmd", OpenFailureReport::Always, [&](std::string& record, CCsvRecord& parser) {
    // All four fields are read before anything is stored, so a record that lacks one is dropped
    // whole and the three vectors keep equal lengths.
    std::string name, description;
    int fallback = 0, category = 0;
    if (!parser.NextString(record, name) || !parser.NextString(record, description) ||
        !parser.NextLong(record, fallback) || !parser.NextLong(record, category))
      return;
    if (description.empty()) {
      // The fallback is the command's prompt; its first line describes it.
      description = platform::LoadText(fallback);
      const size_t lineBreak = description.find_first_of("\r\n");
      if (lineBreak != std::string::npos) description.erase(lineBreak);
    }
    names_.push_back(std::move(name));
    descriptions_.push_back(std::move(description));
    categories_.push_back(static_cast<uint32_t>(category));
  });
}

int CommandTable::Find(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string CommandTable::CategoryName(int i) const {
  if (i < 0 || i >= CategoryCount()) return {};
  return categoryNames_[static_cast<size_t>(i)];
}

CommandTable& TheCommandTable() {
  static CommandTable table;
  return table;
}
