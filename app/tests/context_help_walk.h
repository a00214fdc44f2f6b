#pragma once
// For tests: a dialog whose Help goes through the general-topic opener opens
// one shipped page carrying its caption, every control it shows has a popup
// text under its own id, and its standard buttons carry the program's texts.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/context_dialog.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"

namespace app_testing {

inline void ExpectContextHelpWalk(QDialog& d) {
  std::vector<unsigned> topics;
  context_help::SetGeneralTopicOpener([&topics](unsigned data) { topics.push_back(data); });
  auto* help = d.findChild<QPushButton*>(QStringLiteral("id9"));
  ASSERT_NE(help, nullptr) << d.windowTitle().toStdString();
  help->click();
  context_help::SetGeneralTopicOpener({});
  const std::string caption = d.windowTitle().toStdString();
  ASSERT_EQ(topics.size(), 1u) << caption;
  EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(caption), std::string::npos) << caption;
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(d, controls::help::ControlId(&d)), std::vector<int>{}) << caption;
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{}) << caption;
}

}  // namespace app_testing
