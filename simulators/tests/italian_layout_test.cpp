// The simulators in Italian, their other language: the main windows with
// their toolbars and menus, and the boxes their commands open, show every
// text whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <memory>

#include "controls/testing/clipped_texts.h"
#include "platform/profile_store.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "simulators/pralto/pralto_app.h"
#include "simulators/pralto4/pralto4_app.h"

namespace {

// Four points a side: the left carriage ends at x = 150 and the right one at 120, both at a
// constant height of 20.
CSimData4 ItalianLayoutCutJob() {
  CSimData4 d;
  d.blockWidth = 600;
  d.blockLength = 260;
  d.blockHeight = 40;
  for (int i = 0; i < 4; ++i) {
    d.left.points.push_back({i * 50.0, 20.0, 0});
    d.right.points.push_back({i * 40.0, 20.0, 0});
  }
  return d;
}

// Every text of the window, of each of its menus as it drops down, and of
// the boxes that the menu's commands open.
std::vector<std::string> ItalianClippedTexts(sim::CSimWindow& w, const std::string& name) {
  std::vector<std::string> clipped = controls::testing::ClippedTextsShown(w, name);
  w.show();
  for (QAction* title : w.menuBar()->actions()) {
    QMenu* menu = title->menu();
    // A menu bar entry without a drop-down has nothing more to measure.
    if (!menu) continue;
    menu->popup(w.mapToGlobal(QPoint(0, 0)));
    const std::string where = name + " menu " + title->text().toStdString();
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->text().isEmpty()) clipped.push_back(where + ": an item without a text");
    for (const std::string& c : controls::testing::ClippedTextsShown(*menu, where)) clipped.push_back(c);
  }
  // A disabled command opens no box and is passed over without a failure, so a caller that needs
  // its box covered must check the action itself.
  for (int id : {sim::CSimWindow::kBlockInfo, sim::CSimWindow::kAbout}) {
    QAction* a = w.Action(id);
    if (!a || !a->isEnabled()) continue;
    // The trigger goes in as a callback because a modal box holds the call until it is closed; the
    // helper has to look at the texts while the box is up.
    for (const std::string& c :
         controls::testing::ClippedTextsOfModal([a] { a->trigger(); }, name + " " + a->text().toStdString()))
      clipped.push_back(c);
  }
  w.hide();
  return clipped;
}

TEST(SimulatorsInItalian, MainWindowsMenusAndBoxesShowTheirTextsWhole) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  // The catalogue must be in place before either window is made, since the windows take their
  // texts as they are built.
  controls::testing::ScopedShippedCatalogue italian("it");
  ASSERT_TRUE(italian.Loaded()) << italian.Error();
  const std::string cut = dir.File("cut.vrs4");
  ASSERT_TRUE(ItalianLayoutCutJob().Save(cut));
  {
    CPralto4App app(dir.File("Pralto4.INI"));
    // Only tells the window which language it runs in; the texts come from the catalogue loaded
    // above.
    app.Window().SetLanguageInForce(sim::SimLanguage::Italian);
    app.Start({cut});
    // Without this check a disabled block command would be skipped and the test would pass without
    // seeing its box.
    ASSERT_TRUE(app.Window().Action(sim::CSimWindow::kBlockInfo)->isEnabled());
    EXPECT_EQ(app.Window().Action(sim::CSimWindow::kLanguageItalian)->text(), "Italiano");
    EXPECT_EQ(ItalianClippedTexts(app.Window(), "Pralto4"), std::vector<std::string>{});
  }
  {
    CPraltoApp app(dir.File("Pralto.INI"), "ItalianLayoutNoBlock");
    app.Window().SetLanguageInForce(sim::SimLanguage::Italian);
    // With no file named, the program starts on a new document.
    app.Start({});
    EXPECT_EQ(ItalianClippedTexts(app.Window(), "Pralto"), std::vector<std::string>{});
  }
  // Takes the store out of use while its folder still exists, so later tests do not inherit it.
  platform::SetProfile(nullptr);
}

}  // namespace
