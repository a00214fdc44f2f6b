/*
 * Sets up a small archive on disk and checks how projects are listed and how the dialog takes or
 * refuses a name. The listing function supplies the rows, the dialog shows them beside an edit
 * field, and the accepted text comes back in Name.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "wing_wizard/option_dialogs.h"

namespace {

struct Archive {
  platform::testing::TempDir dir;
  std::string Folder() const { return dir.Path() + "/"; }
  Archive() {
    // A folder counts as a project only if it holds Settings.ini, so NoProject is left out. The
    // stored line-break tag becomes a space in the list.
    dir.Write("Alpha/Settings.ini", "[Gen]\nDescrizione=two<BR>lines\n");
    dir.Write("beta/Settings.ini", "[Gen]\n");
    dir.Write("NoProject/readme.txt", "not a project");
  }
};

TEST(NewProjectName, ListsProjectFoldersAndSelectsTheName) {
  Archive a;
  const auto rows = wing_wizard::ListArchiveProjects(a.Folder());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Alpha");
  EXPECT_EQ(rows[0].description, "two lines");
  EXPECT_EQ(rows[1].name, "beta");
  EXPECT_TRUE(wing_wizard::ListArchiveProjects(a.Folder() + "missing/").empty());

  CDialNewProjectName d(a.Folder());
  // The row is matched without regard to case, while the edit keeps the capitals as given.
  d.Name = "BETA";
  d.Prepare();
  ASSERT_EQ(d.List()->topLevelItemCount(), 2);
  EXPECT_EQ(d.List()->currentItem(), d.List()->topLevelItem(1));
  EXPECT_EQ(d.List()->topLevelItem(0)->text(1), "two lines");
  EXPECT_EQ(d.NameEdit()->text(), "BETA");
}

TEST(NewProjectName, DoubleClickTakesTheNameAndAnEmptyNameIsRefused) {
  Archive a;
  platform::testing::RecordingUserInteraction ui;
  CDialNewProjectName d(a.Folder());
  d.Name = "New";
  bool openAfterSpaces = false;
  // Runs once exec() has started its event loop. Spaces alone count as an empty name, so the first
  // click leaves the dialog open with one message.
  QTimer::singleShot(0, &d, [&] {
    d.NameEdit()->setText("   ");
    d.findChild<QPushButton*>("id1")->click();
    openAfterSpaces = d.isVisible();
    QTreeWidgetItem* alpha = d.List()->topLevelItem(0);
    emit d.List()->itemDoubleClicked(alpha, 0);
    d.findChild<QPushButton*>("id1")->click();
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted);
  EXPECT_TRUE(openAfterSpaces);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"You must insert a name for this Project"}));
  EXPECT_EQ(d.Name, "Alpha");
}

}  // namespace
