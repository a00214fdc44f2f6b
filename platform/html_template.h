#pragma once
// Fills an HTML page from a template: every field name between two markers
// "@~@" is replaced by its text.

#include <string>
#include <utility>
#include <vector>

namespace platform {

class HtmlTemplateFiller {
 public:
  // An empty output path means "Temp.htm".
  HtmlTemplateFiller(std::string outputPath, std::string templatePath);
  void AddField(std::string name, std::string text);
  // Reads the template, replaces the fields and writes the page; false,
  // after telling the user which file failed, when either cannot be done.
  bool Fill() const;
  const std::string& OutputPath() const { return output_; }

  static constexpr const char* kMarker = "@~@";

 private:
  std::string output_, template_;
  std::vector<std::pair<std::string, std::string>> fields_;
};

// Opens a file or address with the desktop's opener; false when it could not be started.
bool OpenWithDesktop(const std::string& pathOrUrl);

}  // namespace platform
