/*
 * Tests the layer filter list and the layer list, starting with the free rule functions that both
 * widgets rely on. The fixtures keep the tables, palette and style context as members and give the
 * lists pointers to them, so a test can change the data behind a list and read the result back.
 * StartEdit plays the part of a click on a cell: it returns true when an in-place editor opens,
 * which EndEdit then commits, and false when the cell was handled at once or refused. Choosers and
 * popups give canned answers, so no modal dialog blocks a run.
 */
#include "controls/layer_lists.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/combo_popup_dialog.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/color_palette.h"
#include "styles/layer_category.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

namespace {

using controls::CellContent;

// ---- rules ---------------------------------------------------------------------

TEST(LayerFilterRules, CellsOfOpenAndSetFilters) {
  LayerFilterRow open;
  const auto cells = controls::FilterRowCells(open, 4);
  // The first cell shows the position plus one, so position 4 reads "5".
  EXPECT_EQ(cells[0], (CellContent{"5", 0}));
  for (int c = 1; c < 15; ++c) {
    // These three columns hold text patterns for layer, linetype and file, which are not blank in
    // an open filter.
    if (c == 3 || c == 11 || c == 14) continue;
    EXPECT_EQ(cells[static_cast<size_t>(c)], CellContent{}) << c;
  }
  EXPECT_EQ(cells[3].text, "*");

  LayerFilterRow f;
  f.initialId = 3;
  // An id of 0 is shown as a blank cell, the same as an id that was not set.
  f.finalId = 0;
  f.on = 0;
  f.print = 1;
  f.color = 1;
  f.lineweight = 25;
  f.sourceType = 0;
  const auto set = controls::FilterRowCells(f, 0);
  EXPECT_EQ(set[1].text, "3");
  EXPECT_EQ(set[2].text, "");
  EXPECT_EQ(set[4], (CellContent{"Off", 1}));
  // Two images per state column fit both checks: 1 + 2 * (column - 4) + state gives 1 for Off in
  // column 4 and 12 for On in column 9.
  EXPECT_EQ(set[9], (CellContent{"On", 12}));
  EXPECT_EQ(set[10], (CellContent{CDialColor::GetColorName(1), controls::kFilterFirstSwatch}));
  // Lineweights are kept in hundredths of a millimetre, so 25 reads "0.25 mm".
  EXPECT_EQ(set[12].text, "0.25 mm");
  EXPECT_EQ(set[13].text, "Current drawing");
}

TEST(LayerFilterRules, StepsAndIdTexts) {
  EXPECT_EQ(controls::NextWantedState(-1), 0);
  EXPECT_EQ(controls::NextWantedState(0), 1);
  EXPECT_EQ(controls::NextWantedState(1), -1);
  const char* types[] = {"Current drawing", "XRef", "MFile", ""};
  int t = -1;
  for (const char* text : types) {
    // The result is fed back in, so four steps walk the whole cycle from -1 through the three
    // named types and back to -1.
    t = controls::NextFileType(t);
    EXPECT_EQ(controls::FilterFileTypeText(t), text);
  }
  EXPECT_EQ(t, -1);

  struct Case {
    const char* typed;
    int n;
    // The returned number and the shown text can differ: "-4" returns -4 but shows nothing,
    // because just positive ids are displayed. "9x" is read up to the first character that is not
    // a digit.
    const char* shown;
  } cases[] = {{"12", 12, "12"}, {" 7 ", 7, "7"}, {"0", 0, ""}, {"", 0, ""}, {"abc", 0, ""}, {"-4", -4, ""},
               {"9x", 9, "9"}};
  for (const Case& c : cases) {
    std::string shown;
    EXPECT_EQ(controls::NormaliseIdText(c.typed, shown), c.n) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
  }
}

TEST(LayerListRules, NamesLoseForbiddenCharacters) {
  EXPECT_EQ(controls::SanitiseLayerName("a<b"), "a_b");
  // The asterisk and the bar become "-", while the space, angle bracket and slashes become "_".
  // The literal holds a backslash followed by the letter t, not a tab.
  EXPECT_EQ(controls::SanitiseLayerName("x*y|z w>v/u\\t"), "x-y-z_w_v_u_t");
}

// ---- layer filter list ---------------------------------------------------------

// Answers every text popup with a fixed text.
class TestFilterList : public LayerFilterList {
 public:
  using LayerFilterList::LayerFilterList;
  std::string popupAnswer;
  bool popupOk = true;
  int popups = 0;
  std::vector<std::string> lastChoices;

 protected:
  // Takes the place of the modal run of the popup. The text is set even when popupOk is false, so
  // a test can prove that the list drops the text of a cancelled popup.
  bool RunPopup(ComboPopupDialog& popup) override {
    ++popups;
    popup.SetText(popupAnswer);
    return popupOk;
  }
};

// Two filters are enough to tell rows apart: row 0 stays open and row 1 carries the name pattern
// "W*".
class LayerFilterListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    filters.AddNew();
    filters.AddNew().layerName = "W*";
    context.colors = &palette;
    // The callbacks capture this and read the answer members when they are called, so a test can
    // change an answer between two clicks. An empty optional stands for a cancelled chooser.
    context.chooseColor = [this](int initial) {
      ++colorChoices;
      lastInitial = initial;
      return colorAnswer;
    };
    context.chooseLineweight = [this] { return lineweightAnswer; };
    // The dialog is the Qt parent and deletes the list, so the fixture has no delete of its own.
    list = new TestFilterList(&dialog, 1830);
    list->setGeometry(0, 0, 900, 300);
    list->SetStyleContext(&context);
    list->SetFilters(&filters);
    list->SetLinetypeChoices(&linetypes);
    list->SetFileChoices(&files);
    list->SetColumnHeader();
    list->Fill();
  }

  void Type(const char* text) { list->GetEditControl()->setText(QString::fromUtf8(text)); }

  QWidget dialog;
  TestFilterList* list = nullptr;
  LayerFilterRowList filters;
  CDialColor palette;
  controls::LayerStyleContext context;
  std::vector<std::string> linetypes{"DASHED", "DOT"};
  std::vector<std::string> files{"a.vlk"};
  std::optional<int> colorAnswer;
  std::optional<int> lineweightAnswer;
  int colorChoices = 0;
  // Starts at 99 so that a later -1 proves the chooser was called and what it was given.
  int lastInitial = 99;
};

TEST_F(LayerFilterListTest, FillShowsOneRowPerFilter) {
  EXPECT_EQ(list->GetColumnCount(), 15);
  EXPECT_EQ(list->headerItem()->text(1), "Inizial Id");
  EXPECT_EQ(list->headerItem()->text(14), "File name");
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(1, 0), "2");
  EXPECT_EQ(list->GetItemText(1, 3), "W*");
  // The row's user data is the zero-based filter index, while the first cell shows that index plus
  // one.
  EXPECT_EQ(list->GetItemUserData(1), 1);
  EXPECT_EQ(list->Images().Count(), 13 + 255);
  EXPECT_TRUE(list->GetGridLines());
}

TEST_F(LayerFilterListTest, ClicksStepStatesAndFileType) {
  QSignalSpy changed(list, &ReportList::cellChanged);
  const char* onTexts[] = {"Off", "On", ""};
  const int onValues[] = {0, 1, -1};
  for (int i = 0; i < 3; ++i) {
    // A state cell changes in place, so no editor opens and the result is false. Three clicks step
    // from -1 to 0, to 1 and back to -1, where both text and image are gone again.
    EXPECT_FALSE(list->StartEdit(0, 4));
    EXPECT_EQ(list->GetItemText(0, 4), onTexts[i]);
    EXPECT_EQ(filters.GetAt(0).on, onValues[i]);
  }
  EXPECT_EQ(list->GetItemImage(0, 4), -1);
  ASSERT_EQ(changed.count(), 3);
  // The signal carries -1 for row and column instead of the clicked cell, so a listener cannot
  // learn from it what changed.
  EXPECT_EQ(changed[0][0].toInt(), -1);
  EXPECT_EQ(changed[0][1].toInt(), -1);

  list->StartEdit(0, 9);
  EXPECT_EQ(list->GetItemImage(0, 9), 11);
  const char* types[] = {"Current drawing", "XRef", "MFile", ""};
  for (const char* t : types) {
    list->StartEdit(1, 13);
    EXPECT_EQ(list->GetItemText(1, 13), t);
  }
  EXPECT_EQ(filters.GetAt(1).sourceType, -1);
  EXPECT_FALSE(list->StartEdit(0, 0));
  EXPECT_FALSE(list->StartEdit(5, 4));
  // Three clicks on the first state, one on print and four on the file type make 8. The row number
  // cell and the row that does not exist add nothing.
  EXPECT_EQ(changed.count(), 8);
}

TEST_F(LayerFilterListTest, ColourAndLineweightClearOrChoose) {
  filters.GetAt(0).color = 3;
  // The filter was changed behind the list's back, so the cells must be filled again before the
  // click.
  list->Fill();
  list->StartEdit(0, 10);  // a set colour is cleared at once
  EXPECT_EQ(filters.GetAt(0).color, -1);
  EXPECT_EQ(list->GetItemText(0, 10), "");
  EXPECT_EQ(colorChoices, 0);

  list->StartEdit(0, 10);  // cancelled chooser: unchanged
  EXPECT_EQ(colorChoices, 1);
  // The chooser is given the stored colour as its start value, which is -1 after the clearing
  // click.
  EXPECT_EQ(lastInitial, -1);
  EXPECT_EQ(filters.GetAt(0).color, -1);
  colorAnswer = 5;
  list->StartEdit(0, 10);
  EXPECT_EQ(filters.GetAt(0).color, 5);
  EXPECT_EQ(list->GetItemText(0, 10), CDialColor::GetColorName(5));
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{0});

  lineweightAnswer = -1;  // nothing chosen
  // An answer of -1 leaves the filter open, so the next click asks again instead of clearing.
  list->StartEdit(1, 12);
  EXPECT_EQ(filters.GetAt(1).lineweight, -1);
  lineweightAnswer = 35;
  list->StartEdit(1, 12);
  EXPECT_EQ(filters.GetAt(1).lineweight, 35);
  EXPECT_EQ(list->GetItemText(1, 12), "0.35 mm");
  // The answer is still 35, but a cell that holds a value is cleared without using it.
  list->StartEdit(1, 12);
  EXPECT_EQ(filters.GetAt(1).lineweight, -1);

  context.colors = nullptr;  // no chooser: only the message
  QSignalSpy changed(list, &ReportList::cellChanged);
  list->StartEdit(0, 10);
  // The first click clears colour 5. The second finds no palette and leaves -1, yet it still
  // reports a change, which makes two signals.
  list->StartEdit(0, 10);
  EXPECT_EQ(filters.GetAt(0).color, -1);
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(LayerFilterListTest, PatternPopups) {
  list->popupAnswer = "DASHED";
  list->StartEdit(0, 11);
  EXPECT_EQ(filters.GetAt(0).linetypeName, "DASHED");
  EXPECT_EQ(list->GetItemText(0, 11), "DASHED");
  list->popupOk = false;
  list->popupAnswer = "other";
  list->StartEdit(0, 14);
  // The cancelled popup did run, as the count of 2 shows, but its text is dropped and the default
  // pattern "*" stays.
  EXPECT_EQ(filters.GetAt(0).sourceFile, "*");
  EXPECT_EQ(list->popups, 2);
}

TEST_F(LayerFilterListTest, IdEditsAreNormalised) {
  QSignalSpy changed(list, &ReportList::cellChanged);
  ASSERT_TRUE(list->StartEdit(0, 1));
  Type("0");
  EXPECT_TRUE(list->EndEdit(true));
  EXPECT_EQ(list->GetItemText(0, 1), "");
  // Typing "0" stores 0, not the -1 of an untouched filter, although both show as a blank cell.
  EXPECT_EQ(filters.GetAt(0).initialId, 0);
  ASSERT_TRUE(list->StartEdit(0, 1));
  Type(" 12 ");
  EXPECT_TRUE(list->EndEdit(true));
  EXPECT_EQ(list->GetItemText(0, 1), "12");
  EXPECT_EQ(filters.GetAt(0).initialId, 12);
  ASSERT_TRUE(list->StartEdit(1, 3));
  Type("Roof*");
  EXPECT_TRUE(list->EndEdit(true));
  EXPECT_EQ(filters.GetAt(1).layerName, "Roof*");
  EXPECT_EQ(changed.count(), 3);
  EXPECT_FALSE(list->EndEdit(true));  // nothing running
}

TEST_F(LayerFilterListTest, CancelledOrAbandonedEditLeavesTheFilter) {
  ASSERT_TRUE(list->StartEdit(0, 2));
  Type("7");
  QTest::keyClick(list->GetEditControl(), Qt::Key_Escape);
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->GetItemText(0, 2), "");
  EXPECT_EQ(filters.GetAt(0).finalId, -1);

  // The dialog removes the filter being edited and refills; a filter added
  // later must not receive the abandoned text.
  ASSERT_TRUE(list->StartEdit(1, 3));
  Type("Stale");
  // The open editor still refers to row 1, which no longer has a filter. The refill has to end
  // that edit without storing its text.
  filters.RemoveAt(1);
  list->Fill();
  EXPECT_TRUE(list->GetEditControl()->isHidden());
  // The new filter takes index 1 again, so a leftover edit would find a valid target here.
  filters.AddNew();
  list->Fill();
  EXPECT_FALSE(list->IsEditing());
  EXPECT_FALSE(list->EndEdit(true));
  EXPECT_EQ(filters.GetAt(1).layerName, "*");
  filters.GetAt(1).layerName = "W*";
  list->Fill();

  ASSERT_TRUE(list->StartEdit(1, 3));
  Type("Gone");
  // Deleting the list while its editor is open must discard the text, not commit it. Qt takes a
  // deleted child out of its parent, so the dialog does not delete it a second time.
  delete list;
  list = nullptr;
  EXPECT_EQ(filters.GetAt(1).layerName, "W*");
}

TEST_F(LayerFilterListTest, FirstClickOnAnUnselectedRowOnlySelects) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Real mouse events are needed here, because StartEdit acts on a row whether it is selected or
  // not. The cell position is taken once the window is exposed and the view has its layout.
  const QPoint cell = list->visualRect(list->model()->index(1, 4)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  EXPECT_EQ(filters.GetAt(1).on, -1);
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  // The second click finds the row selected and steps the state from -1 to 0.
  EXPECT_EQ(filters.GetAt(1).on, 0);
}

// ---- layer list ----------------------------------------------------------------

class RecordingKeyMap : public controls::LayerKeyMap {
 public:
  void SetOn(std::string_view f, std::string_view l, int v) override { calls.push_back(Call("on", f, l, v)); }
  void SetSnap(std::string_view f, std::string_view l, int v) override { calls.push_back(Call("snap", f, l, v)); }
  void SetPrint(std::string_view f, std::string_view l, int v) override { calls.push_back(Call("print", f, l, v)); }
  // Joins the arguments as "what:file:layer:value", for example "on:ref.vlk:Xref|Doors:0". The
  // views are copied into a string, so a record outlives the call that made it.
  static std::string Call(const char* what, std::string_view f, std::string_view l, int v) {
    return std::string(what) + ":" + std::string(f) + ":" + std::string(l) + ":" + std::to_string(v);
  }
  std::vector<std::string> calls;
};

// Offers one linetype at index 0, so a chooser answer of 0 picks it and the cell shows "DASHED -
// __ __".
class Linetypes : public controls::LinetypeList {
 public:
  int Count() const override { return 1; }
  std::string Name(int) const override { return "DASHED"; }
  std::string Description(int) const override { return "__ __"; }
};

// Fills two separate tables with equal layers, so a test can tell whether a click changed the
// shown table, the drawing's table or both. The external layer differs by its source file, which
// sends its clicks down another path.
class LayerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (LayerTable* t : {&shown, &drawing}) {
      t->Add(Layer("Walls"));
      t->Add(Layer("Roof"));
      Layer x("Xref|Doors");
      x.sourceFile = "ref.vlk";
      x.linetypeName = "REFLINE";
      t->Add(x);
    }
    context.colors = &palette;
    context.linetypes = &linetypes;
    context.lineweights = &weights;
    context.chooseColor = [this](int) { return colorAnswer; };
    context.chooseLinetype = [this](double) { return linetypeAnswer; };
    context.chooseLineweight = [this] { return lineweightAnswer; };
    list = new CategoryLayerList(&dialog, 1831);
    list->setGeometry(0, 0, 900, 300);
    list->SetLayers(&shown, &drawing);
    list->SetStyleContext(&context);
    list->SetKeyMaps(&first, &second);
    list->SetColumnHeader();
    list->Fill(false);
  }
  // Looks the row up by name on each call, because sorting or refilling can move a layer to
  // another row.
  int Row(const char* name) { return list->FindRowByName(name); }
  void Type(const char* text) { list->GetEditControl()->setText(QString::fromUtf8(text)); }

  QWidget dialog;
  CategoryLayerList* list = nullptr;
  LayerTable shown, drawing;
  CDialColor palette;
  Linetypes linetypes;
  LineweightTable weights;
  controls::LayerStyleContext context;
  RecordingKeyMap first, second;
  std::optional<int> colorAnswer, linetypeAnswer, lineweightAnswer;
};

TEST_F(LayerListTest, FillShowsEveryNamedLayer) {
  EXPECT_EQ(list->GetColumnCount(), 13);
  EXPECT_EQ(list->headerItem()->text(0), "Type - Id");
  // Three layers were added; the fourth row is layer "0", which the table already holds.
  ASSERT_EQ(list->GetItemCount(), 4);
  // The first column's image tells the kind of layer: 0 for an ordinary one, 1 for the current one
  // and 2 for an external one.
  EXPECT_EQ(list->GetItemImage(Row("0"), 0), 1);  // current
  EXPECT_EQ(list->GetItemImage(Row("Walls"), 0), 0);
  EXPECT_EQ(list->GetItemImage(Row("Xref|Doors"), 0), 2);
  EXPECT_EQ(list->GetItemText(Row("Walls"), 9), "Solid line");
  EXPECT_EQ(list->GetItemImage(Row("Walls"), 9), controls::kLayerSolidLineImage);
  EXPECT_EQ(list->GetItemText(Row("Xref|Doors"), 9), "Solid line");
  EXPECT_EQ(list->GetItemText(Row("Xref|Doors"), 12), "ref.vlk");
  EXPECT_EQ(list->GetItemUserData(Row("Walls")), shown.GetByName("Walls")->id);
  // The lineweight pictures come last in the image list. The first has index 16 + 255 + 1 + 1 =
  // 273, followed by one for each entry of the lineweight table.
  EXPECT_EQ(list->FirstLineweightImage(), 16 + 255 + 1 + 1);
  EXPECT_EQ(list->Images().Count(), list->FirstLineweightImage() + weights.GetCount());
}

TEST_F(LayerListTest, SwitchClicksChangeBothTables) {
  const int walls = Row("Walls");
  list->StartEdit(walls, 2);
  EXPECT_EQ(list->GetItemText(walls, 2), "Off");
  EXPECT_EQ(drawing.GetByName("Walls")->on, 0);
  // Switching the layer off also changes this cell, since it reads On just when both values are
  // set.
  EXPECT_EQ(list->GetItemText(walls, 5), "Off");  // select shows on and select
  list->StartEdit(walls, 2);
  EXPECT_EQ(shown.GetByName("Walls")->on, 1);
  EXPECT_EQ(drawing.GetByName("Walls")->on, 1);

  // Just the shown table is changed here, and the next click works from these values without a
  // refill.
  shown.GetByName("Walls")->on = 0;
  shown.GetByName("Walls")->select = 0;
  list->StartEdit(walls, 5);  // select on also switches the layer on
  EXPECT_EQ(list->GetItemText(walls, 2), "On");
  EXPECT_EQ(list->GetItemText(walls, 5), "On");
  EXPECT_EQ(drawing.GetByName("Walls")->on, 1);
  EXPECT_EQ(drawing.GetByName("Walls")->select, 1);

  list->StartEdit(walls, 4);
  EXPECT_EQ(drawing.GetByName("Walls")->lock, 1);
  EXPECT_EQ(list->GetItemImage(walls, 4), 9);
}

TEST_F(LayerListTest, ExternalLayersBeepOrGoToTheKeyMaps) {
  QSignalSpy beeps(list, &CategoryLayerList::beeped);
  const int x = Row("Xref|Doors");
  // Column 3 of an external layer is refused with a beep and its value stays 1. Renaming it is
  // refused in the same way.
  list->StartEdit(x, 3);
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_EQ(shown.GetByName("Xref|Doors")->add, 1);
  EXPECT_FALSE(list->StartEdit(x, 1));
  EXPECT_EQ(beeps.count(), 2);

  // On and print are allowed for an external layer: the shown table changes and both key maps
  // receive the call.
  list->StartEdit(x, 2);
  EXPECT_EQ(list->GetItemText(x, 2), "Off");
  EXPECT_EQ(shown.GetByName("Xref|Doors")->on, 0);
  EXPECT_EQ(drawing.GetByName("Xref|Doors")->on, 1);  // only through the key maps
  const std::vector<std::string> expected{"on:ref.vlk:Xref|Doors:0"};
  EXPECT_EQ(first.calls, expected);
  EXPECT_EQ(second.calls, expected);
  list->StartEdit(x, 7);
  EXPECT_EQ(first.calls.back(), "print:ref.vlk:Xref|Doors:0");
}

TEST_F(LayerListTest, TypeIdCellMakesTheLayerCurrent) {
  const int walls = Row("Walls");
  // The layer starts switched off in both tables to show that making it current also switches it
  // on.
  shown.GetByName("Walls")->on = 0;
  drawing.GetByName("Walls")->on = 0;
  EXPECT_FALSE(list->StartEdit(walls, 0));
  EXPECT_EQ(shown.GetCurrent()->name, "Walls");
  EXPECT_EQ(drawing.GetCurrent()->name, "Walls");
  EXPECT_EQ(drawing.GetCurrent()->on, 1);
  EXPECT_EQ(list->GetItemImage(walls, 0), 1);
  EXPECT_EQ(list->GetItemImage(Row("0"), 0), 0);
  // Moving the current mark swaps images 0 and 1 and leaves the external layer's image alone.
  EXPECT_EQ(list->GetItemImage(Row("Xref|Doors"), 0), 2);
  EXPECT_EQ(list->GetItemText(walls, 2), "On");
}

TEST_F(LayerListTest, ChoosersStoreInBothLayers) {
  const int walls = Row("Walls");
  list->StartEdit(walls, 8);  // cancelled
  EXPECT_EQ(drawing.GetByName("Walls")->color, 7);
  colorAnswer = 3;
  list->StartEdit(walls, 8);
  EXPECT_EQ(shown.GetByName("Walls")->color, 3);
  EXPECT_EQ(drawing.GetByName("Walls")->color, 3);
  // The row is looked up again, because storing a value may refill the list.
  EXPECT_EQ(list->GetItemText(Row("Walls"), 8), CDialColor::GetColorName(3));
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{Row("Walls")});

  linetypeAnswer = -1;  // "none" is not stored
  list->StartEdit(walls, 9);
  // The layer keeps -3, the value it started with and which is shown as "Solid line".
  EXPECT_EQ(drawing.GetByName("Walls")->linetype, -3);
  linetypeAnswer = 0;
  list->StartEdit(walls, 9);
  EXPECT_EQ(drawing.GetByName("Walls")->linetype, 0);
  EXPECT_EQ(list->GetItemText(Row("Walls"), 9), "DASHED - __ __");

  const int position = weights.FindValue(35);
  // A missing lineweight would give a negative position and make the image check below
  // meaningless.
  ASSERT_GE(position, 0);
  lineweightAnswer = 35;
  list->StartEdit(walls, 10);
  EXPECT_EQ(drawing.GetByName("Walls")->lineweight, 35);
  EXPECT_EQ(list->GetItemImage(Row("Walls"), 10), list->FirstLineweightImage() + position);
  lineweightAnswer = -2;  // a special value is not stored
  list->StartEdit(walls, 10);
  EXPECT_EQ(drawing.GetByName("Walls")->lineweight, 35);

  list->SetLineweightChangesAllowed(false);
  QSignalSpy beeps(list, &CategoryLayerList::beeped);
  lineweightAnswer = 50;
  list->StartEdit(walls, 10);
  // With lineweight changes locked, the click beeps and the waiting answer of 50 is not stored.
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_EQ(drawing.GetByName("Walls")->lineweight, 35);
}

TEST_F(LayerListTest, RenameChecksAndRenamesBothTables) {
  // Collects the message texts in place of showing them, so a refused rename does not wait for a
  // user.
  platform::testing::RecordingUserInteraction ui;
  QSignalSpy changed(list, &ReportList::cellChanged);
  // The layers manager refills its list whenever a cell changes.
  QObject::connect(list, &ReportList::cellChanged, list, [this] { list->Fill(true); });
  int walls = Row("Walls");
  ASSERT_TRUE(list->StartEdit(walls, 1));
  EXPECT_EQ(list->GetEditControl()->maxLength(), 255);
  // The blanks at both ends are trimmed and "<" is replaced, which gives "a_b".
  Type(" a<b ");
  EXPECT_TRUE(list->EndEdit(true));
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->GetItemText(walls, 1), "a_b");
  EXPECT_NE(shown.GetByName("a_b"), nullptr);
  EXPECT_NE(drawing.GetByName("a_b"), nullptr);
  EXPECT_EQ(drawing.FindByName("Walls"), -1);
  EXPECT_EQ(changed.count(), 1);

  ASSERT_TRUE(list->StartEdit(walls, 1));
  // Names are compared without regard to case, so "ROOF" collides with "Roof" and the old name
  // stays.
  Type("ROOF");
  list->EndEdit(true);
  ASSERT_EQ(ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kLayerExists)});
  EXPECT_EQ(list->GetItemText(walls, 1), "a_b");
  ASSERT_TRUE(list->StartEdit(walls, 1));
  Type("  ");
  list->EndEdit(true);
  EXPECT_EQ(ui.Texts().back(), platform::LoadText(platform::text_id::kLayerNameRequired));
  EXPECT_EQ(shown.GetAt(1)->name, "a_b");
  // Neither refused rename reported a change, so the count is still 1.
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(LayerListTest, RenameAfterSortingNamesTheShownRow) {
  platform::testing::RecordingUserInteraction ui;
  ASSERT_TRUE(list->SortItems(1, true));
  const int walls = Row("Walls");
  // After sorting, the layer is in row 2 but still at index 1 of the table. A rename that used the
  // row as a table index would hit "Roof" instead.
  ASSERT_EQ(walls, 2);
  ASSERT_TRUE(list->StartEdit(walls, 1));
  Type("Attic");
  list->EndEdit(true);
  EXPECT_EQ(shown.GetAt(1)->name, "Attic");
  EXPECT_EQ(shown.GetAt(2)->name, "Roof");
  EXPECT_EQ(shown.GetAt(0)->name, "0");
}

TEST_F(LayerListTest, PreviewIgnoresClicks) {
  list->SetEditable(false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const int walls = Row("Walls");
  const QPoint cell = list->visualRect(list->model()->index(walls, 2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  // Two clicks are sent because the first click on an unselected row would just select it, even in
  // an editable list.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  EXPECT_EQ(shown.GetByName("Walls")->on, 1);
  list->SetEditable(true);
  // One click is enough now, as the row is already selected.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  EXPECT_EQ(shown.GetByName("Walls")->on, 0);
}

}  // namespace
