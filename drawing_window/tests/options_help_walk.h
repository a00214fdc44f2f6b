#pragma once
// For tests: an options sheet's Help opens the shipped page with its
// caption, F1 on each page that page's own with the page's title, and every
// control of every page has a popup text.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <vector>

#include "app/app_commands.h"
#include "app/context_dialog.h"
#include "drawing_window/options_sheet.h"
#include "controls/testing/shipped_help.h"

namespace drawing_window::testing {

inline void ExpectOptionsSheetHelpWalk(OptionsSheet& sheet) {
  std::vector<unsigned> topics;
  context_help::SetGeneralTopicOpener([&topics](unsigned data) { topics.push_back(data); });
  auto* help = sheet.findChild<QPushButton*>(QStringLiteral("id9"));
  ASSERT_NE(help, nullptr);
  help->click();
  ASSERT_EQ(topics.size(), 1u);
  EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(sheet.windowTitle().toStdString()), std::string::npos);
  ASSERT_GT(sheet.Tabs()->count(), 1);
  for (int i = 0; i < sheet.Tabs()->count(); ++i) {
    sheet.Tabs()->setCurrentIndex(i);
    OptionsPage* page = sheet.Page(i);
    topics.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&sheet, &press);
    EXPECT_EQ(topics, std::vector<unsigned>{static_cast<unsigned>(kHelpResourceFlag + page->TemplateId())});
    if (topics.size() == 1) {
      EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(page->Title().toStdString()), std::string::npos)
          << page->TemplateId();
    }
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*page, page->TemplateId()), std::vector<int>{})
        << page->TemplateId();
  }
  context_help::SetGeneralTopicOpener({});
}

}  // namespace drawing_window::testing
