#pragma once
// For tests: what every dialog's help walk asks: its Help button opens a
// shipped page carrying its caption (as the help writes it, "&" as "&amp;"),
// every control has a popup, and standard buttons carry the program's texts.

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "platform/html_template.h"

namespace controls::testing {

// templateId: the popups' dialog id when it is not the Help topic's own.
inline void ExpectHelpWalk(QWidget& window, const std::string& caption, int templateId = -1) {
  EXPECT_NE(PageOfHelpButton(window).find(::CHtmlTemplate::EscapeHtml(caption)), std::string::npos) << caption;
  EXPECT_EQ(templateId < 0 ? ControlsWithoutPopup(window) : ControlsWithoutPopup(window, templateId),
            std::vector<int>{})
      << caption;
  EXPECT_EQ(StandardButtonsWithQtTexts(window), std::vector<std::string>{}) << caption;
}

inline void ExpectHelpWalk(QWidget& window) { ExpectHelpWalk(window, window.windowTitle().toStdString()); }

}  // namespace controls::testing
