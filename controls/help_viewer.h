#pragma once
// The program's help window: the shipped help pages in a text browser, with
// Back, Forward and Contents. One window per program, raised on each request.

#include <QWidget>
#include <string>

class QTextBrowser;

namespace controls::help {

class HelpViewer : public QWidget {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* parent = nullptr);
  QTextBrowser* Browser() const { return browser_; }
  // Shows a page file (and the anchor of a fragment).
  void ShowPage(const std::string& file, const std::string& fragment);
  // The page file shown, empty before the first.
  std::string CurrentFile() const;

 private:
  QTextBrowser* browser_;
  std::string contents_;
};

// Opens a help address ("<dir>/<name>.chm::/<page>" or the file alone for its
// contents) in the help window. A missing help file or page shows one message
// naming it and returns false; nothing is handed elsewhere.
bool OpenHelpAddress(const std::string& address);
// The help window once something opened it; null before.
HelpViewer* CurrentHelpViewer();

}  // namespace controls::help
