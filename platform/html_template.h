#pragma once
// Filling an HTML template: each field "@~@name@~@" of the template is
// replaced by the value set for the name (HTML-escaped), and the result is
// written to the output file line by line ("Temp.htm" by default).

#include <functional>
#include <map>
#include <string>
#include <string_view>

class CHtmlTemplate {
 public:
  static constexpr std::string_view kDelimiter = "@~@";
  // How long an output that cannot be created (a browser may hold it) is tried again.
  static constexpr int kCreateRetryMs = 5000;

  CHtmlTemplate(std::string templatePath, std::string outputPath = {});

  void SetField(const std::string& name, const std::string& text);
  void SetField(const std::string& name, int value);
  void ClearFields();

  // 1 when every line was written. A template that cannot be read or an
  // output that cannot be made is reported (0); an unclosed delimiter, an
  // empty or unknown field name stops the output before that line (0, no
  // message).
  int Fill();
  // Whether the last Fill stopped at a field it could not fill (the silent failure).
  bool StoppedAtAField() const { return stoppedAtField_; }

  const std::string& OutputPath() const { return outputPath_; }

  // The text with &, <, >, " and ' written as entities.
  static std::string EscapeHtml(std::string_view text);
  // One line with its fields replaced; false for an unclosed delimiter or an
  // empty or unknown name. A value holding the delimiter stays as it is.
  bool FillLine(std::string& line) const;

 private:
  std::string templatePath_;
  std::string outputPath_;
  std::map<std::string, std::string> fields_;
  bool stoppedAtField_ = false;
};

namespace platform {
// Opens a file or address with the desktop's opener; false when it could not be started.
bool OpenWithDesktop(const std::string& pathOrUrl);

// Where the desktop has no opener, the program shows pages in a viewer of
// its own, installed at start-up (an empty one removes it); returns the one before.
using HtmlPageViewer = std::function<void(const std::string& path)>;
HtmlPageViewer SetHtmlPageViewer(HtmlPageViewer viewer);
// A page of the program's: with the desktop's opener, else in the installed
// viewer; false when neither could show it.
bool ShowHtmlPage(const std::string& path);
}  // namespace platform
