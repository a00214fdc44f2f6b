/*
 * Tests a two-column property tree whose rows own in-place editors, from its plain rule functions
 * up to mouse, keyboard and focus handling. A small dialog builds a page of two categories and
 * registers a callback; the tree reports each step through it, and a non-zero answer refuses the
 * steps that are questions. A click or key focuses a row and opens its editor, and leaving the
 * editor sends a commit report. The listener may delete and rebuild the whole page inside that
 * report, so row pointers are fetched again by key afterwards. The dialog must be shown and
 * active, or the focus checks cannot hold.
 */
#include "controls/keyed_property_tree.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/combo_box_super.h"
#include "controls/property_items.h"

namespace {

using namespace controls;

// ---- rules ---------------------------------------------------------------------

TEST(PropertyTreeRules, ColumnLimits) {
  EXPECT_EQ(ClampPropertyColumn(5, 400), 16);
  // The column stays at least 16 from either edge: in a client width of 400, 5 becomes 16 and 390
  // becomes 384.
  EXPECT_EQ(ClampPropertyColumn(390, 400), 384);
  EXPECT_EQ(ClampPropertyColumn(500, 0), 500);  // empty client: only the lower limit
  EXPECT_EQ(SplitterDropColumn(30, 400), 41);
  EXPECT_EQ(SplitterDropColumn(40, 400), 41);
  EXPECT_EQ(SplitterDropColumn(41, 400), 41);
  EXPECT_EQ(SplitterDropColumn(200, 400), 200);
  // Dropping the splitter has tighter limits than the clamp above: at least 41, and at most the
  // width less 25, so 399 becomes 375.
  EXPECT_EQ(SplitterDropColumn(399, 400), 375);
}

TEST(PropertyTreeRules, HitCodes) {
  struct Case {
    bool onItem, category;
    // The column is at 150 in all cases. 146 and 155 still grab the splitter while 156 is already
    // the value. A category row has no splitter, so 150 counts as its label there.
    int x;
    bool inBox;
    int code;
  } cases[] = {{false, false, 10, false, kHitNothing}, {true, false, 146, false, kHitSplitter},
               {true, false, 155, false, kHitSplitter}, {true, true, 150, false, kHitLabel},
               {true, false, 156, false, kHitValue},    {true, false, 8, true, kHitExpandBox},
               {true, false, 60, false, kHitLabel}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyPropertyHit(c.onItem, c.category, c.x, 150, c.inBox), c.code) << c.x;
}

TEST(PropertyTreeRules, RealNumberCharacters) {
  struct Case {
    char32_t c;
    const char32_t* text;
    // The position at which the character would be inserted. A minus is accepted just at 0 and
    // when the text has none yet, and a second decimal point is refused.
    int selection;
    bool accepted;
  } cases[] = {{U'5', U"12", 2, true},  {U'.', U"12", 2, true},  {U'.', U"1.2", 3, false},
               {U'-', U"", 0, true},    {U'-', U"12", 0, true},  {U'-', U"12", 1, false},
               {U'-', U"-12", 0, false}, {U'a', U"", 0, false},  {U'\b', U"1", 1, true},
               {U',', U"1", 1, false}};
  for (const Case& c : cases) EXPECT_EQ(AcceptRealNumberChar(c.c, c.text, c.selection), c.accepted) << int(c.c);
}

TEST(PropertyTreeRules, OnlyWholeNumbersAreRead) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1.5", true, 1.5}, {" -2 ", true, -2}, {"12", true, 12}, {".5", true, 0.5},
               {"2*3", false, 0},  {"1 5", false, 0},  {"1,5", false, 0}, {"", false, 0},
               {"1e5", false, 0},  {"abc", false, 0},  {"-", false, 0}};
  for (const Case& c : cases) {
    // Starts at 99 so that the check shows a refused text sets the value to 0 and does not leave
    // it untouched.
    double v = 99;
    EXPECT_EQ(ReadPropertyReal(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  int n = 99;
  EXPECT_TRUE(ReadPropertyInt("42", n));
  EXPECT_EQ(n, 42);
  // A fraction is refused, not cut down to 4. The next text is too large for a 32-bit int and is
  // refused as well.
  EXPECT_FALSE(ReadPropertyInt("4.2", n));
  EXPECT_FALSE(ReadPropertyInt("99999999999", n));
  EXPECT_EQ(n, 0);
}

// ---- the properties dialog prototype ---------------------------------------------

// Builds its page as the selected-objects properties dialog does and records
// what the tree reports; answers can veto.
class PropertiesDialog : public QDialog {
 public:
  enum Key { kLength = 7, kKind = 8, kColor = 9, kNote = 10, kCode = 11, kDetails = 12 };

  PropertiesDialog() {
    resize(420, 360);
    tree = new KeyedPropertyTree(this, 1046, 24);
    tree->setGeometry(0, 0, 400, 300);
    ok = new QPushButton("OK", this);
    ok->setGeometry(300, 320, 80, 25);
    // Each report is recorded first, with its item. A code listed in vetoes is answered with 1,
    // which means no, and any other with 0.
    tree->SetNotifyWindow(true, [this](int code, PropertyItem* item) {
      codes.push_back(code);
      items.push_back(item);
      if (code == kNotifyCommitted && rebuildOnCommit) {
        // As a dialog that applies the value and builds its page again.
        rebuildOnCommit = false;
        // The reporting row is deleted here, in the middle of its own commit. The flag is cleared
        // beforehand, so the page is rebuilt once and not again by a later report.
        tree->DeleteAllItems();
        Build();
      }
      return vetoes.count(code) ? 1 : 0;
    });
    Build();
  }

  // Builds two categories with seven rows. The rows are created with new and handed over to the
  // tree, which frees them in DeleteItem or DeleteAllItems. Each row is inserted before its editor
  // is created, and the editor exists before a value is set.
  void Build() {
    PropertyItem* general = tree->AddCategory("General");
    auto* length = new PropertyEditItem();
    tree->InsertItem(length, general, std::to_string(kLength), "Length");
    length->CreateEditBox(kEditReal);
    // Three decimals are kept, so the field holds "12.345" and the remaining digits are lost to a
    // later read.
    length->SetValueReal(12.34549, 3);
    auto* kind = new PropertyComboItem();
    tree->InsertItem(kind, general, std::to_string(kKind), "Kind");
    kind->CreateComboBox();
    kind->Combo()->addItem("Line", 0);
    kind->Combo()->addItem("Arc", 1);
    kind->Combo()->setCurrentIndex(1);
    auto* color = new PropertySuperComboItem();
    tree->InsertItem(color, general, std::to_string(kColor), "Color");
    color->CreateComboBox();
    color->Combo()->addItem("Red");
    color->Combo()->SetItemValue(0, 1);
    color->Combo()->setCurrentIndex(0);
    auto* note = new PropertyEditItem();
    tree->InsertItem(note, general, std::to_string(kNote), "A rather long property name");
    note->CreateEditBox(kEditMultiLine);
    auto* code = new PropertyEditItem();
    tree->InsertItem(code, general, std::to_string(kCode), "Code");
    code->CreateEditBox(kEditInteger);
    code->SetValueInt(5);
    PropertyItem* style = tree->AddCategory("Style");
    auto* details = new PropertyButtonItem();
    tree->InsertItem(details, style, std::to_string(kDetails), "Details");
    details->CreateButton(3);
    details->Button()->setText("...");
    details->SetCommand([this](int id, int param) { commands.emplace_back(id, param); }, 33001, 4);
    unkeyed = new PropertyItem();
    // An empty key leaves the row out of the key lookup; its integer key reads as -1.
    tree->InsertItem(unkeyed, style, std::string());
    unkeyed->SetLabel("Plain");
    // The rows count as visible just when their category is open: 2 categories and 7 rows make the
    // 9 that the tests expect.
    tree->ExpandAll();
  }

  template <typename T>
  T* Row(int key) {
    // Gives null when the key is unknown or the row is of another type, so the result needs a
    // check before use if either can happen.
    return dynamic_cast<T*>(tree->FindItem(key));
  }
  int Count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }

  KeyedPropertyTree* tree;
  QPushButton* ok;
  PropertyItem* unkeyed = nullptr;
  std::vector<int> codes;
  // Holds plain pointers that are not cleared when rows are deleted. After a rebuild they must not
  // be dereferenced.
  std::vector<PropertyItem*> items;
  std::set<int> vetoes;
  bool rebuildOnCommit = false;
  std::vector<std::pair<int, int>> commands;
};

// Shows and activates the dialog for each test, then drops the reports made so far, so that counts
// in a test start at zero.
class PropertyTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The column as built, whatever text fitting another test installed.
    dialog.setProperty("velkorTextsFitted", true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    tree = dialog.tree;
    tree->Repaint();
    dialog.codes.clear();
    dialog.items.clear();
  }
  QWidget* Canvas() { return tree->Canvas(); }
  QPoint RowPoint(PropertyItem* item, int x) {
    // Row locations are measured on the whole page, so the scroll origin is taken off to get a
    // canvas position. Half the height aims at the middle of the row.
    return QPoint(x, item->Location().y() - tree->ScrollOrigin() + item->GetHeight() / 2);
  }
  void Press(QPoint p) { QTest::mousePress(Canvas(), Qt::LeftButton, Qt::NoModifier, p); }
  void Release(QPoint p) { QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::NoModifier, p); }
  void Click(QPoint p) { QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, p); }
  void DragSplitterTo(int x) {
    // The drag starts on an ordinary row, because a category row has no splitter to grab.
    PropertyItem* row = dialog.Row<PropertyItem>(PropertiesDialog::kLength);
    const QPoint from = RowPoint(row, tree->GetColumn());
    Press(from);
    QTest::mouseMove(Canvas(), QPoint(x, from.y()));
    Release(QPoint(x, from.y()));
  }

  PropertiesDialog dialog;
  KeyedPropertyTree* tree = nullptr;
};

TEST_F(PropertyTreeTest, PageOfCategoriesAndKeyedRows) {
  PropertyItem* general = tree->GetRootItem()->GetFirstChild();
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(general->IsCategory());
  EXPECT_EQ(general->GetId(), 1);
  EXPECT_EQ(general->CategoryBackground(), QColor(0, 90, 132));
  EXPECT_EQ(general->CategoryText(), QColor(255, 255, 255));
  EXPECT_FALSE(tree->GetFlags() & PropertyTreeCtrl::kGutterFaceFlag);
  EXPECT_TRUE(tree->GetFlags() & PropertyTreeCtrl::kCategoryColorFlag);
  EXPECT_EQ(tree->VisibleItems().size(), 9u);

  // A number and its decimal text are the same key.
  EXPECT_EQ(tree->FindItem(7), tree->FindItem("7"));
  auto* length = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->GetLabel(), "Length");
  EXPECT_EQ(length->Window()->objectName(), QString("id%1").arg(length->GetId()));
  EXPECT_EQ(length->GetText(), "12.345");
  double v = 0;
  EXPECT_TRUE(length->GetValueReal(v));
  EXPECT_DOUBLE_EQ(v, 12.345);
  int n = 0;
  EXPECT_FALSE(length->GetValueInt(n));  // a real field gives no integer read
  EXPECT_TRUE(dialog.Row<PropertyEditItem>(PropertiesDialog::kCode)->GetValueInt(n));
  EXPECT_EQ(n, 5);
  EXPECT_EQ(dialog.Row<PropertyComboItem>(PropertiesDialog::kKind)->Combo()->currentData().toInt(), 1);
  EXPECT_EQ(dialog.Row<PropertySuperComboItem>(PropertiesDialog::kColor)->Combo()->GetItemValue(0), 1);
  EXPECT_EQ(dialog.Row<PropertyEditItem>(PropertiesDialog::kNote)->GetHeight(), 75);
  EXPECT_EQ(tree->GetIntKey(length), 7);
  EXPECT_EQ(tree->GetIntKey(dialog.unkeyed), -1);
  EXPECT_EQ(tree->GetKey(dialog.unkeyed), "");

  tree->DeleteItem(dialog.Row<PropertyItem>(PropertiesDialog::kCode));
  EXPECT_EQ(tree->FindItem(PropertiesDialog::kCode), nullptr);  // no key left pointing at a freed row
  tree->DeleteAllItems();
  EXPECT_EQ(tree->FindItem(7), nullptr);
  EXPECT_EQ(tree->GetRootItem()->GetFirstChild(), nullptr);
  PropertyItem* again = tree->AddCategory("Again");
  EXPECT_EQ(again->GetId(), 2);
}

TEST_F(PropertyTreeTest, EditCommitsOnEnterAndEscapeRestores) {
  auto* length = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  // A point 40 to the right of the column lies in the value part, where a click focuses the row
  // and opens its editor.
  Click(RowPoint(length, tree->GetColumn() + 40));
  EXPECT_EQ(tree->GetFocusedItem(), length);
  ASSERT_TRUE(length->IsActive());
  ASSERT_TRUE(length->Window()->isVisible());
  EXPECT_TRUE(length->HasFocus());
  QLineEdit* edit = length->LineEdit();
  edit->setText("2");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(length->IsActive());
  EXPECT_FALSE(length->Window()->isVisible());
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 1);
  EXPECT_EQ(dialog.items.back(), length);

  length->Activate();
  QTest::keyClicks(edit, "77");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(length->GetText(), "2");
  // Escape puts the old text back but still sends a commit report, so a listener cannot take the
  // report as proof that the value changed.
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 2);

  // The commit report is not a question: a non-zero answer changes nothing.
  dialog.vetoes = {kNotifyCommitted};
  length->Activate();
  edit->setText("3.5");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(length->IsCommitted());
  EXPECT_FALSE(length->IsActive());
  EXPECT_EQ(length->GetText(), "3.5");
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 3);
}

TEST_F(PropertyTreeTest, ListenerMayRebuildThePageOnACommit) {
  dialog.rebuildOnCommit = true;
  auto* length = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  length->Activate();
  length->LineEdit()->setText("2");
  QTest::keyClick(length->LineEdit(), Qt::Key_Return);  // the row goes away inside its own commit
  // Handles events still queued from the commit, now that the old row is gone.
  QApplication::processEvents();
  auto* rebuilt = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  ASSERT_NE(rebuilt, nullptr);
  // The listener applies nothing and just builds the page again, so the typed "2" gives way to the
  // initial value.
  EXPECT_EQ(rebuilt->GetText(), "12.345");
  EXPECT_FALSE(rebuilt->IsActive());
  EXPECT_EQ(tree->VisibleItems().size(), 9u);

  // A button row rebuilt from its own selection commit.
  dialog.rebuildOnCommit = true;
  // Selecting a button row by its label already sends a commit, so this click alone triggers the
  // rebuild.
  Click(RowPoint(dialog.Row<PropertyItem>(PropertiesDialog::kDetails), 60));
  QApplication::processEvents();
  EXPECT_NE(dialog.Row<PropertyButtonItem>(PropertiesDialog::kDetails), nullptr);
}

TEST_F(PropertyTreeTest, RealFieldFiltersTypingAndRefusesPartNumbers) {
  auto* length = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  length->Activate();
  QLineEdit* edit = length->LineEdit();
  edit->setText("");
  // The filter sees one key at a time: the second point and the "x" are dropped and the rest
  // stays, leaving "-1.52".
  QTest::keyClicks(edit, "-1.5.2x");
  EXPECT_EQ(length->GetText(), "-1.52");
  edit->setCursorPosition(2);
  QTest::keyClicks(edit, "-");
  EXPECT_EQ(length->GetText(), "-1.52");

  double v = 1;
  for (const char* text : {"2*3", "1 5", "1,5"}) {
    // Text set from code does not pass the key filter, so reading the value must check the whole
    // text itself.
    length->SetText(text);
    EXPECT_FALSE(length->GetValueReal(v)) << text;
    EXPECT_EQ(v, 0) << text;
  }
}

TEST_F(PropertyTreeTest, MultiLineEnterAndFocusLeavingTheTree) {
  auto* note = dialog.Row<PropertyEditItem>(PropertiesDialog::kNote);
  note->Activate();
  ASSERT_NE(note->TextEdit(), nullptr);
  // Return commits a multi-line field too, instead of adding a line break.
  QTest::keyClick(note->TextEdit(), Qt::Key_Return);
  EXPECT_FALSE(note->IsActive());
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 1);

  auto* length = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  length->Activate();
  ASSERT_TRUE(length->LineEdit()->hasFocus());
  dialog.ok->setFocus();  // to the dialog's own button: not committed
  EXPECT_TRUE(length->IsActive());
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 1);
  // Puts the focus back into the editor, so that the next line is again a move out of it.
  length->LineEdit()->setFocus();
  tree->ListPane()->setFocus();  // within the tree: committed
  EXPECT_FALSE(length->IsActive());
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 2);
}

TEST_F(PropertyTreeTest, ButtonCommitsOnceAndSendsItsCommand) {
  auto* details = dialog.Row<PropertyButtonItem>(PropertiesDialog::kDetails);
  Click(RowPoint(details, 60));
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 1);
  // Moving to another row and back selects the button row a second time, which must not send a
  // second commit.
  Click(RowPoint(dialog.Row<PropertyItem>(PropertiesDialog::kLength), 60));
  Click(RowPoint(details, 60));
  EXPECT_EQ(dialog.Count(kNotifyCommitted), 1);
  // The command with its id and parameter comes from a press of the button itself; selecting the
  // row did not send it.
  QTest::mouseClick(details->Button(), Qt::LeftButton);
  EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{33001, 4}}));
}

TEST_F(PropertyTreeTest, VetoesKeepTheTreeAsItIs) {
  PropertyItem* general = tree->GetRootItem()->GetFirstChild();
  dialog.vetoes = {kNotifyExpanding, kNotifySplitterDrag, kNotifyValueClick};
  Click(RowPoint(general, 8));  // expand box
  EXPECT_TRUE(general->IsExpanded());
  tree->SetFocusedItem(general);
  // Collapsing by key asks the same question as the click on the box, so the veto holds for both.
  QTest::keyClick(tree->ListPane(), Qt::Key_Left);
  EXPECT_TRUE(general->IsExpanded());
  const int column = tree->GetColumn();
  DragSplitterTo(60);
  EXPECT_EQ(tree->GetColumn(), column);
  auto* length = dialog.Row<PropertyEditItem>(PropertiesDialog::kLength);
  Click(RowPoint(length, column + 40));
  EXPECT_FALSE(length->IsActive());
  // The veto stops the editor from opening, but the click still moves the focus to the row.
  EXPECT_EQ(tree->GetFocusedItem(), length);

  dialog.vetoes.clear();
  // The same click works once the veto is lifted, which shows that the point really hit the box.
  Click(RowPoint(general, 8));
  EXPECT_FALSE(general->IsExpanded());
}

TEST_F(PropertyTreeTest, SplitterStaysBetweenLimits) {
  // While dragging, the stripe follows the pointer and the column waits.
  PropertyItem* first = dialog.Row<PropertyItem>(PropertiesDialog::kLength);
  const QPoint from = RowPoint(first, tree->GetColumn());
  Press(from);
  ASSERT_TRUE(tree->ListPane()->IsDragging());
  QTest::mouseMove(Canvas(), QPoint(220, from.y()));
  EXPECT_EQ(tree->ListPane()->DragPosition(), 220);
  // Grabbing the canvas paints it during the drag, so the drawing of the stripe runs as well.
  EXPECT_FALSE(Canvas()->grab().isNull());
  EXPECT_EQ(tree->GetColumn(), 150);
  Release(QPoint(220, from.y()));
  EXPECT_EQ(tree->GetColumn(), 220);
  EXPECT_FALSE(tree->ListPane()->IsDragging());

  DragSplitterTo(30);
  EXPECT_EQ(tree->GetColumn(), 41);
  DragSplitterTo(tree->ClientWidth() - 2);
  EXPECT_EQ(tree->GetColumn(), tree->ClientWidth() - 25);
  DragSplitterTo(90);
  EXPECT_EQ(tree->GetColumn(), 90);

  // A double click on the splitter fits the longest visible name.
  // A double click on the splitter fits the longest visible name, even one
  // the column cut short.
  PropertyItem* row = dialog.Row<PropertyItem>(PropertiesDialog::kLength);
  PropertyItem* longest = dialog.Row<PropertyItem>(PropertiesDialog::kNote);
  // Makes sure that the column at 90 really cuts the name off; otherwise the double click would
  // have nothing to prove.
  EXPECT_LT(longest->LabelRect().right() + 1, longest->FullLabelRight());
  QTest::mouseDClick(Canvas(), Qt::LeftButton, Qt::NoModifier, RowPoint(row, tree->GetColumn()));
  // The column lands 5 past the end of the full name, unless that would break the upper drop
  // limit.
  EXPECT_EQ(tree->GetColumn(), std::min(longest->FullLabelRight() + 5, tree->ClientWidth() - 25));
  // QRect::right() is the last pixel inside the rectangle, so one is added to compare it with the
  // end of the text.
  EXPECT_EQ(longest->LabelRect().right() + 1, longest->FullLabelRight());
}

TEST_F(PropertyTreeTest, CollapsingHidesTheFocusAndKeysMoveIt) {
  PropertyItem* general = tree->GetRootItem()->GetFirstChild();
  auto* length = dialog.Row<PropertyItem>(PropertiesDialog::kLength);
  Click(RowPoint(length, 60));
  ASSERT_EQ(tree->GetFocusedItem(), length);
  dialog.codes.clear();
  dialog.items.clear();
  Click(RowPoint(general, 8));
  EXPECT_FALSE(general->IsExpanded());
  // A focused row that gets hidden loses both focus and selection. The focus does not move up to
  // the category.
  EXPECT_EQ(tree->GetFocusedItem(), nullptr);
  EXPECT_FALSE(length->IsSelected());
  ASSERT_FALSE(dialog.codes.empty());
  EXPECT_EQ(dialog.codes.back(), kNotifyFocusChanged);
  // The report of the lost focus carries a null item, so a listener must check the pointer.
  EXPECT_EQ(dialog.items.back(), nullptr);

  QTest::keyClick(tree->ListPane(), Qt::Key_Down);  // nothing focused: the first row
  EXPECT_EQ(tree->GetFocusedItem(), general);
  QTest::keyClick(tree->ListPane(), Qt::Key_Tab);  // a category keeps the focus
  EXPECT_EQ(tree->GetFocusedItem(), general);
  // Right opens a closed category first; a second Right then moves to its first child.
  QTest::keyClick(tree->ListPane(), Qt::Key_Right);
  EXPECT_TRUE(general->IsExpanded());
  QTest::keyClick(tree->ListPane(), Qt::Key_Right);
  EXPECT_EQ(tree->GetFocusedItem(), length);
  QTest::keyClick(tree->ListPane(), Qt::Key_Tab);  // next row, its editor opens
  auto* kind = dialog.Row<PropertyComboItem>(PropertiesDialog::kKind);
  EXPECT_EQ(tree->GetFocusedItem(), kind);
  EXPECT_TRUE(kind->IsActive());
  QTest::keyClick(tree->ListPane(), Qt::Key_End);
  EXPECT_EQ(tree->GetFocusedItem(), tree->VisibleItems().back());
}

TEST(PropertyTree, FillItemTakesTheRestOfThePage) {
  QWidget host;
  host.resize(300, 400);
  // The tree is on the stack and has a parent. It is declared after the host and so destroyed
  // first, which takes it out of the host's children before the host goes.
  PropertyTreeCtrl tree(&host);
  tree.setGeometry(0, 0, 300, 400);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  PropertyItem* cat = tree.InsertItem(new PropertyItem());
  PropertyItem* fill = tree.InsertItem(new PropertyItem(), cat);
  fill->SetFill(true);
  tree.ExpandAll();
  EXPECT_EQ(cat->GetTotalHeight(), tree.ClientHeight());
  // The category's own row takes 21 and the fill row gets what remains. With a client height of
  // 400 this is 400 + 1 - 21 - 1 = 379, and 21 + 379 gives the 400 checked above.
  EXPECT_EQ(fill->GetHeight(), tree.ClientHeight() + 1 - 21 - 1);
}

}  // namespace
