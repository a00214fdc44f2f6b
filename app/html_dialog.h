#pragma once
// A resizable dialog showing one HTML page, reopening where it was last
// closed (settings file, section "DialHtml").

#include <QRect>
#include <string>

#include "app/context_dialog.h"

class QTextBrowser;
class CSettingsFile;

// The stored rectangle: "set" (1 once stored), "left", "right", "top",
// "bottom" in screen coordinates.
struct DialHtmlRect {
  int set = 0;
  int left = 0, right = 400, top = 400, bottom = 0;
};
DialHtmlRect LoadDialHtmlRect(CSettingsFile& settings);
void SaveDialHtmlRect(CSettingsFile& settings, const QRect& rect);

class CDialHtml : public ContextDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 301;
  static constexpr int kBrowserId = 1004;

  explicit CDialHtml(QWidget* parent = nullptr);

  // A file path or an address; set before the dialog runs.
  std::string address;

  void OnInitDialog() override;
  void reject() override;
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};
