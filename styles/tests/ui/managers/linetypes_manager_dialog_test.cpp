/*
 * Tests the dialog that manages two sets of linetypes: the library, whose entries are files in a
 * folder, and the table of a drawing. The fixture writes two linetype files to a temporary folder
 * and loads the library from there. The tests select entries by name, with 0 for the library's
 * list and 1 for the drawing's, click buttons and compare the folder and both tables. Cancel must
 * restore the files as well as the tables. Removals ask first, so their answers are queued before
 * the click.
 */
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "controls/testing/standard_buttons.h"
#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "controls/testing/clipped_texts.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/layer_table.h"
#include "styles/ui/managers/linetypes_manager_dialog.h"
#include "styles/tests/ui/find_control.h"

namespace {

namespace fs = std::filesystem;
using drawing::Linetype;
using drawing::LinetypeTable;
using styles::ui::CloneLinetypeName;
using styles::ui::CountLinetypeUsers;
using styles::ui::LinetypesManagerDialog;
using styles::ui::RemoveDrawingLinetype;


// Installs the Qt bitmaps before the tests run, on top of the current services, so that the other
// members stay as they are.
const bool kBackendInstalled = [] {
  display::Services services = display::CurrentServices();
  services.bitmaps = display::qt::QtBitmaps();
  display::InstallServices(services);
  return true;
}();

Linetype Dashed(const char* name) {
  Linetype lt(name);
  lt.solid = 0;
  lt.elements = {CPoint2D(0, 0, false), CPoint2D(4, 0, true), CPoint2D(2, 0, false)};
  return lt;
}

// directory_iterator gives no defined order, so the names are sorted to make two listings
// comparable.
std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class LinetypesManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slash at the end is needed, because file names are appended to the folder without a
    // separator.
    folder = temp.Path() + "/LinePatterns/";
    fs::create_directories(folder);
    for (const char* name : {"Dash", "Dot"}) ASSERT_TRUE(Dashed(name).SaveFile(folder + name + ".lnp"));
    // Loaded from the files just written, so each library entry has a file that a removal can
    // delete.
    ASSERT_TRUE(library.LoadFolder(folder));
    ASSERT_EQ(library.GetCount(), 2);
  }

  platform::testing::TempDir temp;
  platform::testing::RecordingUserInteraction ui;
  std::string folder;
  LinetypeTable library;
  CQvxCurves drawing;
};

TEST_F(LinetypesManager, CloningInTheLibraryNumbersTheFilesAndCancelRestoresTheFolder) {
  const auto before = FolderFiles(folder);
  {
    LinetypesManagerDialog d(drawing, library, folder, nullptr, false);
    d.show();
    auto* clone = Find<QPushButton>(d, 1005);
    ASSERT_TRUE(d.SelectByName(0, "Dash"));
    ASSERT_TRUE(clone->isEnabled());
    clone->click();
    // Selected again so that the second clone starts from Dash too, whatever the first one left
    // selected. It finds Dash_1 taken and becomes Dash_2.
    ASSERT_TRUE(d.SelectByName(0, "Dash"));
    clone->click();
    // Cloning a numbered name counts on from it: Dash_2 gives Dash_3 and not Dash_2_1.
    ASSERT_TRUE(d.SelectByName(0, "Dash_2"));
    clone->click();
    EXPECT_EQ(FolderFiles(folder),
              (std::vector<std::string>{"Dash.lnp", "Dash_1.lnp", "Dash_2.lnp", "Dash_3.lnp", "Dot.lnp"}));
    EXPECT_EQ(library.GetCount(), 5);
    ui.answers.push_back(platform::Answer::Yes);
    ASSERT_TRUE(d.SelectByName(0, "Dot"));
    Find<QPushButton>(d, 1004)->click();  // Remove Dot: its file goes too
    EXPECT_FALSE(fs::exists(folder + "Dot.lnp"));
    d.reject();
  }
  // Cancel has to delete the files of the three clones and write Dot.lnp again. The listing
  // compares names, not contents.
  EXPECT_EQ(FolderFiles(folder), before);
  EXPECT_EQ(library.GetCount(), 2);
  EXPECT_GE(library.FindByName("Dot"), 0);
}

TEST_F(LinetypesManager, GermanTextsShowWholeForTheDrawingAndTheLibrary) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  for (bool ofDrawing : {false, true}) {
    LinetypesManagerDialog d(drawing, library, folder, nullptr, ofDrawing);
    EXPECT_EQ(controls::testing::ClippedTextsShown(d, ofDrawing ? "drawing linetypes" : "library linetypes"),
              std::vector<std::string>{});
  }
}

TEST_F(LinetypesManager, RemovingADrawingLinetypeCountsItsUsersAndKeepsTheOtherIndices) {
  // Layers and curves refer to linetypes by the index that Add returns, which is why a removal
  // must not shift the other entries.
  LinetypeTable& own = *drawing.GetLinetypes();
  const int dash = own.Add(Dashed("Dash"));
  const int dot = own.Add(Dashed("Dot"));
  LayerTable& layers = *drawing.GetLayers();
  Layer walls;
  walls.name = "WALLS";
  walls.linetype = static_cast<int16_t>(dash);
  const int wallsIndex = layers.Add(walls);
  for (int i = 0; i < 7; ++i) {
    CQvxCurve& e = *drawing.GetAt(drawing.AddNew());
    e.MakeSegment(CPoint2D(i, 0), CPoint2D(i, 1), drawing::kKindLine);
    // Curves 0 to 2 use Dash themselves on layer 0. Curves 3 to 6 have Dot but lie on WALLS, whose
    // linetype is Dash, so they count as users as well.
    e.SetLinetype(static_cast<int16_t>(i < 3 ? dash : dot));
    e.SetLayer(static_cast<int16_t>(i < 3 ? 0 : wallsIndex));
  }
  EXPECT_EQ(CountLinetypeUsers(drawing, dash), 7);  // 3 of its own, 4 on its layer

  LinetypesManagerDialog d(drawing, library, folder, nullptr, true);
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{});
  d.show();
  ui.answers.push_back(platform::Answer::Yes);
  ASSERT_TRUE(d.SelectByName(1, "Dash"));
  Find<QPushButton>(d, 1110)->click();
  EXPECT_TRUE(ui.Saw("referenced by 7 objects"));
  EXPECT_FALSE(own.IsValid(dash));
  EXPECT_EQ(own.GetAt(dot)->name, "Dot") << "the other entries keep their indices";
  // Users of the removed linetype get a fallback: -1 for curve 0, and -3 for the layer WALLS.
  // Curve 3 used Dot itself and keeps it.
  EXPECT_EQ(drawing.GetAt(0)->GetLinetype(), -1);
  EXPECT_EQ(drawing.GetAt(3)->GetLinetype(), dot);
  EXPECT_EQ(layers.GetAt(wallsIndex)->linetype, -3);

  // The solid row is not a drawing linetype.
  ASSERT_TRUE(d.SelectByName(1, "Solid line"));
  for (int id : {1003, 1110, 1007, 1111}) EXPECT_FALSE(Find<QPushButton>(d, id)->isEnabled()) << id;
  Find<QPushButton>(d, 1)->click();
  // OK works on the solid row too and reports -3, the value that the layer fell back to.
  EXPECT_EQ(d.picked, -3);
}

TEST_F(LinetypesManager, DrawingClonesTakeTheNextFreeNameAtTheEnd) {
  LinetypeTable& own = *drawing.GetLinetypes();
  own.Add(Dashed("Dash"));
  own.Add(Dashed("DASH_1"));
  const int erased = own.Add(Dashed("Gone"));
  // Erasing leaves an empty slot at index 2, so Private, added next, gets index 3.
  own.Erase(erased);
  own.Add(Dashed("Private"));
  // DASH_1 blocks Dash_1, because names are compared without regard to case.
  EXPECT_EQ(CloneLinetypeName(own, "Dash"), "Dash_2");

  LinetypesManagerDialog d(drawing, library, folder, nullptr, false);
  d.show();
  ASSERT_TRUE(d.SelectByName(1, "Private"));
  EXPECT_FALSE(Find<QPushButton>(d, 1007)->isEnabled()) << "no library file of that name";
  ASSERT_TRUE(d.SelectByName(1, "Dash"));
  ASSERT_TRUE(Find<QPushButton>(d, 1007)->isEnabled());
  Find<QPushButton>(d, 1007)->click();
  // The count includes the erased slot: four entries and the clone. The clone goes to the end, at
  // index 4, and does not fill the empty slot.
  ASSERT_EQ(own.GetCount(), 5);
  EXPECT_EQ(own.GetAt(4)->name, "Dash_2");
  EXPECT_TRUE(own.GetAt(erased)->name.empty()) << "the erased slot stays where it was";
  EXPECT_EQ(own.GetAt(3)->name, "Private");
  d.reject();
  EXPECT_EQ(own.GetCount(), 4) << "Cancel restores the drawing's table";
}

}  // namespace
