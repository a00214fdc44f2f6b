/*
 * Drives a real ReportList inside a dialog: columns and cells through its methods, sorting through
 * its header, and in-place editing through simulated mouse and key events. Each test starts from
 * the same three unsorted rows built by the fixture. Tests that click or type first show and
 * activate the dialog, then work against the visible cell rectangles. Results are read back
 * through the list's getters and through spies on its sorted and cellChanged signals.
 */
#include "controls/report_list.h"

#include "controls/image_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using controls::ColumnAlign;

class ReportListTest : public ::testing::Test {
 protected:
  // Columns must exist before rows, because InsertItem returns -1 on a list without columns. The
  // user values 100, 101 and 102 record each row's starting position, so later tests can tell
  // where a row went.
  void SetUp() override {
    dialog.resize(700, 300);
    list = new ReportList(&dialog, 1100);
    list->setGeometry(0, 0, 700, 300);
    ASSERT_TRUE(list->SetColumnHeader("Name,150;Size,150,2;Note,350;"));
    const char* rows[][3] = {{"pear", "10", "x"}, {"Plum", "9", "y"}, {"apple", "100", "z"}};
    for (int r = 0; r < 3; ++r) {
      ASSERT_EQ(list->InsertItem(r, rows[r][0]), r);
      list->SetItemText(r, 1, rows[r][1]);
      list->SetItemText(r, 2, rows[r][2]);
      list->SetItemUserData(r, 100 + r);
    }
  }

  // Qt gives keyboard focus only within the active window, so editor tests wait for activation
  // before they send keys.
  void Show() {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // visualRect answers in viewport coordinates, which is why the mouse events are sent to the
  // viewport and not to the list itself.
  QPoint CellCenter(int row, int column) {
    return list->visualRect(list->model()->index(row, column)).center();
  }

  void Click(int row, int column) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(row, column));
  }

  std::vector<std::string> Column(int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list->GetItemCount(); ++r) out.push_back(list->GetItemText(r, column));
    return out;
  }

  QWidget dialog;
  ReportList* list = nullptr;
};

TEST_F(ReportListTest, ColumnsFromTheHeaderText) {
  EXPECT_EQ(list->GetColumnCount(), 3);
  EXPECT_EQ(list->header()->sectionSize(0), 150);
  EXPECT_EQ(list->header()->sectionSize(2), 350);
  EXPECT_EQ(list->headerItem()->text(1), "Size");
  EXPECT_TRUE(list->headerItem()->textAlignment(1) & Qt::AlignRight);
  EXPECT_TRUE(list->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);

  // A new header replaces the old columns and also drops the rows. The missing width becomes 100.
  EXPECT_TRUE(list->SetColumnHeader("Only"));
  EXPECT_EQ(list->GetColumnCount(), 1);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(list->header()->sectionSize(0), 100);
  // A header with no usable column returns false and still leaves the list without columns, so the
  // insert below fails.
  EXPECT_FALSE(list->SetColumnHeader(";;"));
  EXPECT_EQ(list->InsertItem(0, "no columns"), -1);
}

TEST_F(ReportListTest, InsertAndDeleteColumnsMoveCells) {
  // Sorting by Size puts "9" (Plum) in row 0 and "100" (apple) in row 2; the checks below depend
  // on that order.
  ASSERT_TRUE(list->SortItems(1, true));
  EXPECT_EQ(list->InsertColumn(1, "New", ColumnAlign::Center, 40), 1);
  EXPECT_EQ(list->GetSortColumn(), 2);  // the sort state follows its column
  EXPECT_EQ(list->GetItemText(0, 2), "9");
  EXPECT_EQ(list->GetItemText(0, 1), "");
  EXPECT_EQ(list->header()->sectionSize(1), 40);
  EXPECT_EQ(list->header()->sectionSize(2), 150);
  // Removing a column to the left shifts Size from 2 back to 1, and the sort column follows.
  EXPECT_TRUE(list->DeleteColumn(0));
  EXPECT_EQ(list->GetSortColumn(), 1);
  EXPECT_EQ(list->GetItemText(0, 1), "9");
  EXPECT_FALSE(list->DeleteColumn(5));
  EXPECT_EQ(list->GetItemUserData(2), 102);
}

TEST_F(ReportListTest, OutOfRangeCallsChangeNothing) {
  EXPECT_FALSE(list->SetItemText(3, 0, "x"));
  EXPECT_FALSE(list->SetItemText(0, 3, "x"));
  EXPECT_EQ(list->GetItemText(-1, 0), "");
  EXPECT_EQ(list->GetItemImage(0, 9), -1);
  EXPECT_EQ(list->GetItemUserData(7), 0);
  EXPECT_FALSE(list->SortItems(3, true));
  // A position past the end appends, so 99 becomes row 3, and the new row starts with user value
  // 0.
  EXPECT_EQ(list->InsertItem(99, "last"), 3);
  EXPECT_EQ(list->GetItemUserData(3), 0);
  EXPECT_EQ(list->DeleteAllItems(), 4);
}

TEST_F(ReportListTest, HeaderClicksSortAndToggle) {
  QSignalSpy sorted(list, &ReportList::sorted);
  list->SelectRow(2, true);  // "apple"
  // Emitting the header's signal directly runs the same handler as a click, without needing a
  // shown window.
  list->header()->sectionClicked(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"9", "10", "100"}));
  list->header()->sectionClicked(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"100", "10", "9"}));
  list->header()->sectionClicked(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"9", "10", "100"}));
  ASSERT_EQ(sorted.count(), 3);
  // Index 1 is the second click: still column 1, now descending.
  EXPECT_EQ(sorted[1][0].toInt(), 1);
  EXPECT_EQ(sorted[1][1].toBool(), false);

  // Moving to another column starts ascending again. Text order is case-sensitive, so "Plum"
  // precedes "apple", which lands in row 1 with its selection and its value 102.
  list->header()->sectionClicked(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Plum", "apple", "pear"}));
  // Selection, focus and user values moved with their rows.
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
  EXPECT_EQ(list->FocusedRow(), 1);
  EXPECT_EQ(list->GetItemUserData(1), 102);
  EXPECT_EQ(list->GetSortColumn(), 0);
  list->SetItemText(0, 1, "7");
  EXPECT_EQ(list->GetSortColumn(), -1);  // a text change forgets the order
}

TEST_F(ReportListTest, HiddenHeaderCannotSort) {
  QSignalSpy sorted(list, &ReportList::sorted);
  list->setHeaderHidden(true);
  // With the header hidden, the call is refused before any row moves or the signal fires.
  EXPECT_FALSE(list->SortItems(0, true));
  EXPECT_EQ(sorted.count(), 0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"pear", "Plum", "apple"}));
}

TEST_F(ReportListTest, ClickSelectsThenEditsWithEnterAndEscape) {
  list->SetEditable(true);
  Show();
  QSignalSpy changed(list, &ReportList::cellChanged);
  Click(1, 2);
  // The first click only selects the row; a click on a row that is already selected opens the
  // editor.
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
  Click(1, 2);
  ASSERT_TRUE(list->IsEditing());
  EXPECT_EQ(list->GetEditRow(), 1);
  EXPECT_EQ(list->GetEditColumn(), 2);
  QLineEdit* editor = list->GetEditControl();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "y");
  // The editor opens with its text selected, so typed keys replace the old value instead of
  // extending it.
  EXPECT_EQ(editor->selectedText(), "y");

  QTest::keyClicks(editor, "changed");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->GetItemText(1, 2), "y");

  // Cancelling left row 1 selected, so a single click is enough to edit again.
  Click(1, 2);
  QTest::keyClick(list->GetEditControl(), Qt::Key_Return);  // unchanged text: no signal
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(changed.count(), 0);

  Click(1, 2);
  QTest::keyClicks(list->GetEditControl(), "new");
  // Key_Enter is the keypad key and Key_Return the main one; both must commit.
  QTest::keyClick(list->GetEditControl(), Qt::Key_Enter);
  EXPECT_EQ(list->GetItemText(1, 2), "new");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 1);
  EXPECT_EQ(changed[0][1].toInt(), 2);
}

TEST_F(ReportListTest, TabAndArrowsMoveTheEditor) {
  list->SetEditable(true);
  Show();
  ASSERT_TRUE(list->StartEdit(1, 2));
  QTest::keyClick(list->GetEditControl(), Qt::Key_Tab);
  EXPECT_EQ(list->GetEditRow(), 1);
  EXPECT_EQ(list->GetEditColumn(), 0);  // wrapped to the first column
  QTest::keyClick(list->GetEditControl(), Qt::Key_Down);
  EXPECT_EQ(list->GetEditRow(), 2);
  QTest::keyClick(list->GetEditControl(), Qt::Key_Down);  // last row: the editor keeps the key
  EXPECT_EQ(list->GetEditRow(), 2);
  // StartEdit may be called while another cell is being edited; the editor moves there.
  ASSERT_TRUE(list->StartEdit(0, 1));
  QTest::keyClick(list->GetEditControl(), Qt::Key_Up);
  EXPECT_TRUE(list->IsEditing());
  EXPECT_EQ(list->GetEditRow(), 0);
  // A committed value is kept when the editor moves on.
  QTest::keyClicks(list->GetEditControl(), "42");
  // The typed "42" replaced the still selected "10", and Tab both commits it and moves on to
  // column 2.
  QTest::keyClick(list->GetEditControl(), Qt::Key_Tab);
  EXPECT_EQ(list->GetItemText(0, 1), "42");
  EXPECT_EQ(list->GetEditColumn(), 2);
}

TEST_F(ReportListTest, EditorLeavesRoomForTheCellImage) {
  controls::ImageList images;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  ASSERT_EQ(images.Add(red), 0);
  list->SetImageList(&images);
  list->SetEditable(true);
  ASSERT_TRUE(list->SetItemImage(0, 1, 0));
  EXPECT_EQ(list->GetItemImage(0, 1), 0);
  EXPECT_FALSE(list->topLevelItem(0)->icon(1).isNull());
  Show();
  const QRect cell = list->visualRect(list->model()->index(0, 1));
  ASSERT_TRUE(list->StartEdit(0, 1));
  // The editor starts 16 pixels in, the width of the pixmap, so the image stays visible. A cell
  // without an image gets an editor starting at its left edge.
  EXPECT_EQ(list->GetEditControl()->geometry().left(), cell.left() + 16);
  ASSERT_TRUE(list->StartEdit(0, 2));
  EXPECT_EQ(list->GetEditControl()->geometry().left(), list->visualRect(list->model()->index(0, 2)).left());
  // A right-aligned column gets a right-aligned editor.
  ASSERT_TRUE(list->StartEdit(1, 1));
  EXPECT_TRUE(list->GetEditControl()->alignment() & Qt::AlignRight);
  ASSERT_TRUE(list->StartEdit(1, 0));
  EXPECT_TRUE(list->GetEditControl()->alignment() & Qt::AlignLeft);
}

TEST_F(ReportListTest, RightClickCommitsAndNonEditableListsDoNotEdit) {
  list->SetEditable(true);
  Show();
  QSignalSpy changed(list, &ReportList::cellChanged);
  ASSERT_TRUE(list->StartEdit(0, 0));
  QTest::keyClicks(list->GetEditControl(), "fig");
  // A right click on another row ends the edit by committing "fig", not by cancelling it.
  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, CellCenter(2, 0));
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->GetItemText(0, 0), "fig");
  EXPECT_EQ(changed.count(), 1);

  list->SetEditable(false);
  EXPECT_FALSE(list->StartEdit(0, 0));
  // Two clicks on one row would open an editor in an editable list; here they may only select.
  Click(2, 0);
  Click(2, 0);
  EXPECT_FALSE(list->IsEditing());
}

TEST_F(ReportListTest, OwnerMayRefillTheListOnTheChangeSignal) {
  list->SetEditable(true);
  Show();
  // As a dialog that rebuilds its rows whenever a cell changes.
  QObject::connect(list, &ReportList::cellChanged, list, [this](int row, int column) {
    // The text is copied before DeleteAllItems, because the loop below still needs it once the row
    // is gone.
    const std::string changed = list->GetItemText(row, column);
    list->DeleteAllItems();
    for (const char* name : {changed.c_str(), "b", "c"}) list->InsertItem(list->GetItemCount(), name);
  });
  ASSERT_TRUE(list->StartEdit(0, 0));
  QTest::keyClicks(list->GetEditControl(), "fig");
  // The commit runs the handler above in the middle of the click, so the list must not keep using
  // an item it looked up earlier. The click then lands on the rebuilt row 2, which is not yet
  // selected, and so selects it without editing.
  Click(2, 0);  // commits, the rows are rebuilt under the click
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(Column(0), (std::vector<std::string>{"fig", "b", "c"}));
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{2}));
  Click(2, 0);
  EXPECT_TRUE(list->IsEditing());
  EXPECT_EQ(list->GetEditRow(), 2);
}

}  // namespace
