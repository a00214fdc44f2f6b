// The tool database dialogs, driven through their controls.

#include "cam/ui/tool_database_dialogs.h"
#include "controls/testing/shipped_help.h"
#include "controls/dialog_help.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "controls/decimal_edits.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Looks a control up by its number in the object name. It uses EXPECT because ASSERT cannot be
// used in a function that returns a value.
template <class T>
T* Control(QWidget* dialog, int id) {
  T* c = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(c, nullptr) << "control " << id;
  return c;
}

// A failing ASSERT leaves only this helper, and the calling test goes on.
void Click(QWidget* dialog, int id) {
  auto* button = Control<QPushButton>(dialog, id);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces an edit's text as the user types it.
void TypeInto(QWidget* dialog, int id, const char* text) {
  auto* edit = Control<QLineEdit>(dialog, id);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  // Typing an empty text sends no keys, so the selected text is deleted explicitly. Without this,
  // typing "" would leave the old text in place.
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Runs what the next modal dialog needs once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  // Must be called before the click that opens the dialog, because that click does not return
  // until the dialog closes. The zero timer fires inside the dialog's own event loop, when it is
  // already the active modal widget.
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    act(modal);
  });
}

// Searches all levels, since tools sit below groups, and returns the first exact match or null.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text) {
  const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// The item is scrolled into view first, because its rectangle is in viewport coordinates and a
// click outside the visible part would miss. The events go to the viewport, which is the widget
// that receives mouse input in a tree.
void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false) {
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A complete tool with positive sizes and rates, so a test can spoil one value and know what
// caused the refusal.
CCamTool SlotDrill(const char* name, double D) {
  CCamTool t;
  t.description = name;
  t.type = CCamTool::kSlotDrill;
  t.D = D, t.stepdown = 1, t.stepover = 1, t.spindleSpeed = 12000, t.feedRate = 10, t.plungeRate = 4;
  return t;
}

// The INI name and the database folder are settings shared by the whole program. SetUp points both
// into the temporary directory so that no real file of the user is read or changed.
struct ToolDialogsTest : ::testing::Test {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // Read while the fixture is constructed, before SetUp replaces the name, so TearDown can put the
  // original back.
  std::string savedIni = CSettingsFile::DefaultFileName();
  void SetUp() override {
    CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
    cam::SetToolDatabaseFolder([this] { return dir.Path(); });
  }
  void TearDown() override {
    CSettingsFile::SetDefaultFileName(savedIni);
    // The folder function holds a pointer to this fixture and has to go before the fixture does.
    cam::SetToolDatabaseFolder({});
  }
  // Works on a copy, so a test that saves never changes the shipped database.
  void SeedDefault() {
    std::string shipped = VELKOR_INSTALL_DATA_DIR;
    shipped += "/InstToolsDB/Default.too";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    std::filesystem::copy_file(shipped, dir.File("Default.too"));
  }
};

TEST_F(ToolDialogsTest, EditToolRefusesAZeroDiameterAndFollowsTypeAndUnits) {
  CDialEditTool dialog(SlotDrill("Cutter", 3));
  dialog.show();
  TypeInto(&dialog, CDialEditTool::kDiameter, "0");
  Click(&dialog, 1);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Error: Diameter must be greater than 0.0");
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);
  // After the refusal the focus is on the edit that caused it, so the user can correct the value
  // at once.
  EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(&dialog, CDialEditTool::kDiameter));

  // A V-bit shows its angle and the computed, read-only flute length.
  Control<QComboBox>(&dialog, CDialEditTool::kType)->setCurrentIndex(CCamTool::kVBit);
  EXPECT_EQ(Control<QLabel>(&dialog, 1011)->text(), "Included Angle (A) :");
  EXPECT_EQ(Control<QLabel>(&dialog, 1052)->text(), "Flute Length (C) :");
  EXPECT_TRUE(Control<QLabel>(&dialog, 1053)->isHidden());
  // The flute length of a V-bit follows from diameter and angle, so its edit is greyed.
  EXPECT_FALSE(Control<QWidget>(&dialog, 2176)->isEnabled());
  TypeInto(&dialog, CDialEditTool::kDiameter, "10");
  // Half the diameter divided by the tangent of half the angle: 5 / tan(45°) gives the flute
  // length 5.
  TypeInto(&dialog, 2175, "90");
  EXPECT_EQ(Control<QLineEdit>(&dialog, 2176)->text(), "5.0000");
  EXPECT_EQ(Control<QLineEdit>(&dialog, 2175)->text(), "90") << "the edit being typed in is left alone";

  // Inches and mm/min change what is shown, not what is stored.
  Control<QComboBox>(&dialog, CDialEditTool::kUnits)->setCurrentIndex(1);
  // The stored feed of 10 is per second, so per minute it shows 600. The diameter shows 10 / 25.4
  // = 0.39370.
  Control<QComboBox>(&dialog, CDialEditTool::kRateUnits)->setCurrentIndex(1);
  EXPECT_EQ(Control<QLineEdit>(&dialog, CDialEditTool::kDiameter)->text(), "0.39370");
  EXPECT_EQ(Control<QLineEdit>(&dialog, CDialEditTool::kFeed)->text(), "600.00");
  EXPECT_EQ(Control<QLabel>(&dialog, CDialEditTool::kFeedLabel)->text(), "Feed Rate mm/min :");

  // An empty description greys OK, because the tree lists tools by that text.
  TypeInto(&dialog, CDialEditTool::kDescription, "");
  EXPECT_FALSE(Control<QPushButton>(&dialog, 1)->isEnabled());
  TypeInto(&dialog, CDialEditTool::kDescription, "V 10");
  Click(&dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Tool().type, CCamTool::kVBit);
  // The shown 0.39370 times 25.4 is only 9.99998. The tight limit therefore proves that OK does
  // not read the diameter back from the rounded text.
  EXPECT_NEAR(dialog.Tool().D, 10, 1e-9);
  EXPECT_NEAR(dialog.Tool().C, 5, 1e-9);
  EXPECT_NEAR(dialog.Tool().feedRate, 10, 1e-9);
  EXPECT_EQ(dialog.Tool().description, "V 10");
}

TEST_F(ToolDialogsTest, AToolWithoutAShapeIsKeptOnlyWhenTheUserSaysSo) {
  CCamTool t = SlotDrill("R", 4);
  t.type = CCamTool::kRadiusedSlotDrill;
  t.R = 1;
  CDialEditTool dialog(t);
  dialog.show();
  // For this type the same edit holds R. A radius of 3 cannot fit a diameter of 4, where the half
  // is 2.
  TypeInto(&dialog, 2175, "3");
  // The answer is queued before the click because the question comes up while the click is being
  // handled.
  ui.answers.push_back(platform::Answer::No);
  Click(&dialog, 1);
  EXPECT_TRUE(ui.Saw("invalid geometry"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ui.answers.push_back(platform::Answer::Yes);
  Click(&dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // After a yes the radius is kept as typed, not corrected to fit.
  EXPECT_NEAR(dialog.Tool().R, 3, 1e-9);
}

TEST_F(ToolDialogsTest, GroupOkWaitsForAName) {
  CDialToolGroup dialog({}, {});
  dialog.show();
  EXPECT_FALSE(Control<QPushButton>(&dialog, 1)->isEnabled());
  TypeInto(&dialog, CDialToolGroup::kName, "Drills");
  EXPECT_TRUE(Control<QPushButton>(&dialog, 1)->isEnabled());
  int helpFor = 0;
  controls::help::Hooks().openTopic = [&](unsigned data) {
    // The help data carries the dialog number plus 0x20000.
    const int id = static_cast<int>(data) - 0x20000; helpFor = id; };
  Click(&dialog, 9);
  controls::help::Hooks().openTopic = {};
  EXPECT_EQ(helpFor, CDialToolGroup::kDialogId);
  Click(&dialog, 1);
  EXPECT_EQ(dialog.Name(), "Drills");
}

TEST_F(ToolDialogsTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialEditTool edit(SlotDrill("Cutter", 3));
  CDialToolGroup group({}, {});
  CDialToolDatabase database;
  // The element type is spelled out because the three pointers have different types, and a plain
  // braced list would not deduce a common one.
  for (QDialog* d : std::initializer_list<QDialog*>{&edit, &group, &database})
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}

TEST_F(ToolDialogsTest, BrowseOffersToSaveThenSwitchesImportAppendsAndSaveAsKeepsThePath) {
  CCamToolList first, second;
  first.AddCopy(SlotDrill("First", 3));
  second.AddCopy(SlotDrill("Second", 4));
  ASSERT_TRUE(first.SaveFile(dir.File("Default.too")));
  ASSERT_TRUE(second.SaveFile(dir.File("Other.too")));
  // Kept so that the dropped change can be shown to have left the file untouched.
  const std::string firstBytes = FileBytes(dir.File("Default.too"));
  CDialToolDatabase dialog;
  dialog.show();
  QTreeWidget* tree = dialog.Tree();
  ClickItem(tree, FindItem(tree, "First"));
  // Copying puts a second tool in the tree and marks the database as changed, which is what makes
  // Browse ask about saving.
  Click(&dialog, CDialToolDatabase::kCopy);
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);

  // Browse needs two queued replies: this one for the question about the changes, the next for the
  // file to open.
  ui.answers.push_back(platform::Answer::No);
  ui.openChoices.push_back({dir.File("Other.too")});
  Click(&dialog, CDialToolDatabase::kBrowse);
  EXPECT_TRUE(ui.Saw("made changes to the actual Tool database"));
  EXPECT_EQ(FileBytes(dir.File("Default.too")), firstBytes) << "no: the changes are dropped";
  ASSERT_FALSE(ui.fileRequests.empty());
  ASSERT_FALSE(ui.fileRequests.back().filters.empty());
  EXPECT_EQ(ui.fileRequests.back().filters[0].patterns, std::vector<std::string>{"*.too"});
  EXPECT_NE(FindItem(tree, "Second"), nullptr);
  EXPECT_EQ(FindItem(tree, "First"), nullptr);
  EXPECT_EQ(Control<QLabel>(&dialog, CDialToolDatabase::kPath)->text().toStdString(), dir.File("Other.too"));
  // Without a path this reads the default INI file, which SetUp has placed in the temporary
  // directory.
  CSettingsFile settings;
  EXPECT_EQ(settings.GetString("Cam", "ActualFileNameToolsDB"), dir.File("Other.too"));

  ui.openChoices.push_back({dir.File("Default.too")});
  // Import adds to the open database, where Browse replaced it, so "Second" is still there and the
  // saved file ends up with two tools.
  Click(&dialog, CDialToolDatabase::kImport);
  EXPECT_NE(FindItem(tree, "First"), nullptr);
  ui.saveChoices.push_back(dir.File("Both.too"));
  Click(&dialog, CDialToolDatabase::kSaveAs);
  CCamToolList both;
  ASSERT_TRUE(both.LoadFile(dir.File("Both.too")));
  EXPECT_EQ(both.GetCount(), 2);
  // Save As writes a copy. The open database keeps its path, so a later OK still goes to
  // Other.too.
  EXPECT_EQ(dialog.Database().Path(), dir.File("Other.too"));
}

TEST_F(ToolDialogsTest, AFirstStartListsDefaultTooAndOkSavesWhatWasAdded) {
  SeedDefault();
  const std::string path = dir.File("Default.too");
  const std::string before = FileBytes(path);
  {
    CDialToolDatabase dialog;
    dialog.show();
    QTreeWidget* tree = dialog.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Tools and Groups");
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "End mills");
    EXPECT_TRUE(root->child(0)->font(0).bold());
    EXPECT_EQ(Control<QLabel>(&dialog, CDialToolDatabase::kPath)->text().toStdString(), path);
    EXPECT_FALSE(Control<QPushButton>(&dialog, CDialToolDatabase::kDelete)->isEnabled()) << "the root stays";

    // The panel of a tool.
    QTreeWidgetItem* slot = FindItem(tree, "Slot Drill 3 mm");
    ASSERT_NE(slot, nullptr);
    ClickItem(tree, slot);
    EXPECT_EQ(Control<QLabel>(&dialog, CDialToolDatabase::kFirstPanelValue + 2)->text(), "Slot Drill");
    EXPECT_EQ(Control<QLabel>(&dialog, CDialToolDatabase::kFirstPanelValue + 4)->text(), "3.00 mm");

    // Add Tool under "End mills", then Cancel: the file stays as it was.
    ClickItem(tree, root->child(0));
    // Prepared before the Add Tool click below, which blocks until the edit dialog has been
    // closed.
    WhenModal([](QWidget* edit) {
      TypeInto(edit, CDialEditTool::kDescription, "Lost");
      // A new tool needs usable numbers, so the sizes and rates are filled with a positive value
      // before OK.
      for (int id : {CDialEditTool::kDiameter, CDialEditTool::kStepdown, CDialEditTool::kStepover,
                     CDialEditTool::kSpindle, CDialEditTool::kFeed, CDialEditTool::kPlunge})
        TypeInto(edit, id, "2");
      Click(edit, 1);
    });
    Click(&dialog, CDialToolDatabase::kAddTool);
    EXPECT_NE(FindItem(tree, "Lost"), nullptr);
    // Cancel drops the tool that the tree already shows, so the file must still match the bytes
    // read at the start.
    Click(&dialog, 2);
  }
  EXPECT_EQ(FileBytes(path), before);

  CDialToolDatabase dialog;
  dialog.show();
  QTreeWidget* tree = dialog.Tree();
  // The selected group decides where the new tool goes: this is the second group, checked below
  // through GetAt(1).
  ClickItem(tree, tree->topLevelItem(0)->child(1));
  WhenModal([](QWidget* edit) {
    TypeInto(edit, CDialEditTool::kDescription, "Drill 1 mm");
    for (int id : {CDialEditTool::kDiameter, CDialEditTool::kStepdown, CDialEditTool::kStepover,
                   CDialEditTool::kSpindle, CDialEditTool::kFeed, CDialEditTool::kPlunge})
      TypeInto(edit, id, "1");
    Click(edit, 1);
  });
  Click(&dialog, CDialToolDatabase::kAddTool);
  ASSERT_NE(FindItem(tree, "Drill 1 mm"), nullptr);
  Click(&dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(ui.messages.empty());

  CCamToolList saved;
  ASSERT_TRUE(saved.LoadFile(path));
  ASSERT_EQ(saved.GetCount(), 2);
  // A group is an entry with its own list of children, so the saved tool is looked for one level
  // down, at the end of that list.
  const CCamToolList& engraving = *saved.GetAt(1)->children;
  const CCamTool* added = engraving.GetAt(engraving.GetCount() - 1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->description, "Drill 1 mm");
  EXPECT_NEAR(added->D, 1, 1e-9);
  EXPECT_EQ(added->selected, 1) << "the next opening selects it again";
  // Built from the saved file alone, so the selection can only come from what OK stored.
  CDialToolDatabase next;
  EXPECT_EQ(next.Tree()->currentItem()->text(0), "Drill 1 mm");
}

TEST_F(ToolDialogsTest, ADamagedDatabaseIsOverwrittenOnlyAfterAQuestion) {
  CCamToolList list;
  for (const char* name : {"A", "B"}) list.AddCopy(SlotDrill(name, 3));
  const std::string path = dir.File("Default.too");
  ASSERT_TRUE(list.SaveFile(path));
  // Cutting ten bytes off the end leaves a file that starts properly but cannot be read to its
  // end.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
  const std::string damaged = FileBytes(path);
  {
    CDialToolDatabase dialog;
    dialog.show();
    // OK would write back only what could be read and lose the rest, hence the question. A no must
    // leave the damaged file as it is.
    ui.answers.push_back(platform::Answer::No);
    Click(&dialog, 1);
    EXPECT_TRUE(ui.Saw("not read completely"));
  }
  EXPECT_EQ(FileBytes(path), damaged);

  // Deleting a group with tools asks first; no keeps it.
  ui.messages.clear();
  CCamToolList grouped;
  CCamTool group;
  group.description = "G";
  grouped.AddCopy(group);
  // The list stores a copy of the group, so the child is added through the stored entry and not
  // through the local variable.
  grouped.GetAt(0)->children->AddCopy(SlotDrill("In", 3));
  ASSERT_TRUE(grouped.SaveFile(path));
  CDialToolDatabase dialog;
  dialog.show();
  QTreeWidgetItem* g = FindItem(dialog.Tree(), "G");
  ASSERT_NE(g, nullptr);
  ClickItem(dialog.Tree(), g);
  ui.answers.push_back(platform::Answer::No);
  Click(&dialog, CDialToolDatabase::kDelete);
  EXPECT_TRUE(ui.Saw("childrens items"));
  EXPECT_NE(FindItem(dialog.Tree(), "G"), nullptr);
  // A yes removes the group together with its tools, so "In" must not move up to the root.
  ui.answers.push_back(platform::Answer::Yes);
  Click(&dialog, CDialToolDatabase::kDelete);
  EXPECT_EQ(FindItem(dialog.Tree(), "G"), nullptr);
  EXPECT_EQ(FindItem(dialog.Tree(), "In"), nullptr);
}

TEST_F(ToolDialogsTest, PickingOffersOnlyToolsAndReturnsTheDoubleClickedOne) {
  SeedDefault();
  CCamTool picked;
  // Starts as false, so the test also fails if the prepared steps never get as far as selecting
  // the group.
  bool groupRefused = false;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<CDialToolDatabase*>(modal);
    ASSERT_NE(dialog, nullptr);
    QPushButton* select = Control<QPushButton>(dialog, 1);
    EXPECT_EQ(select->text(), "&Select");
    ClickItem(dialog->Tree(), FindItem(dialog->Tree(), "End mills"));
    // Noted while the group is selected, because the dialog is closed by the time the test checks
    // it.
    groupRefused = !select->isEnabled();
    // A double click on a tool accepts the dialog, so the select button is not needed.
    ClickItem(dialog->Tree(), FindItem(dialog->Tree(), "Slot Drill 6 mm"), true);
  });
  // Returns only after the modal dialog has closed, so the steps prepared above have run by then.
  ASSERT_TRUE(PickToolFromDatabase(nullptr, picked));
  EXPECT_TRUE(groupRefused);
  EXPECT_EQ(picked.description, "Slot Drill 6 mm");
  EXPECT_NEAR(picked.D, 6, 1e-9);
  EXPECT_EQ(picked.type, CCamTool::kSlotDrill);
}

TEST_F(ToolDialogsTest, EachDialogsHelpOpensAShippedPageAndEveryControlHasAPopup) {
  // Gives the database dialog the shipped tools to list, as on a first start.
  SeedDefault();
  CDialToolDatabase database;
  CDialEditTool tool(SlotDrill("Cutter", 3));
  CDialToolGroup group({}, {});
  for (QDialog* d : std::initializer_list<QDialog*>{&database, &tool, &group}) {
    d->show();
    EXPECT_NE(controls::testing::PageOfHelpButton(*d).find(d->windowTitle().toStdString()), std::string::npos)
        << d->windowTitle().toStdString();
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << d->windowTitle().toStdString();
  }
}

}  // namespace
