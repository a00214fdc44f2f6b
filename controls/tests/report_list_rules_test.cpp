/*
 * Checks the rules behind a report list as plain functions, with no widget created: parsing column
 * specs, ordering rows, reading numbers and dates from cell text, and deciding what a header click
 * or an edit key does. Sorting runs in two steps: the kind of a column is settled from its cells
 * as a whole, then pairs are compared under that one kind. Most tests are tables of inputs and
 * expected results, so a new rule usually means a new row.
 */
#include "controls/report_list_rules.h"

#include <gtest/gtest.h>

namespace controls {
namespace {

// SortedRowOrder yields row indices, not cells, so this maps each index back to its text to make
// expectations readable.
std::vector<std::string> Sorted(std::vector<std::string> cells, bool ascending = true) {
  std::vector<std::string> out;
  for (int i : SortedRowOrder(cells, ascending)) out.push_back(cells[static_cast<size_t>(i)]);
  return out;
}

TEST(ReportListRules, ColumnSpec) {
  EXPECT_EQ(ParseColumnSpec("Command,150;Alias,150;Description,350;"),
            (std::vector<ColumnSpec>{{"Command", 150}, {"Alias", 150}, {"Description", 350}}));
  EXPECT_EQ(ParseColumnSpec("Name"), (std::vector<ColumnSpec>{{"Name", 100}}));
  EXPECT_EQ(ParseColumnSpec("A,20,1;B,30,2;C,40,7"),
            (std::vector<ColumnSpec>{{"A", 20, ColumnAlign::Center}, {"B", 30, ColumnAlign::Right}, {"C", 40}}));
  // Empty pieces between separators are dropped, so "A,,50" still reads 50 as the width, while a
  // single space counts as a real name.
  EXPECT_EQ(ParseColumnSpec(";;A,,50;; ,30"), (std::vector<ColumnSpec>{{"A", 50}, {" ", 30}}));
  EXPECT_TRUE(ParseColumnSpec(";,;").empty());
}

TEST(ReportListRules, SortOrders) {
  struct Case {
    // The second list holds the same cells in the expected ascending order.
    std::vector<std::string> cells, ascending;
  };
  const Case cases[] = {
      {{"10", "9", "100"}, {"9", "10", "100"}},
      {{"2", "-1"}, {"-1", "2"}},  // signed numbers in value order
      {{"1.5", "1.25%", "2"}, {"1.25%", "1.5", "2"}},
      {{"10", "c"}, {"10", "c"}},  // a word makes the column text
      {{"pear", "Plum", "apple"}, {"Plum", "apple", "pear"}},
      {{"b", "", "a"}, {"", "a", "b"}},
      {{"3", "", "-2"}, {"", "-2", "3"}},
      {{"2026-01-05", "2025-12-31 23:59", "2026-01-05 08:00"}, {"2025-12-31 23:59", "2026-01-05", "2026-01-05 08:00"}},
      {{"05/01/2026", "31/12/2025"}, {"31/12/2025", "05/01/2026"}},
      {{"beef", "Add", "Face", "12"}, {"12", "Add", "Face", "beef"}},
      {{"nan", "1", "inf"}, {"1", "inf", "nan"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(c.cells), c.ascending) << c.cells[0];
    // A plain reversal is a valid expectation only because no case holds two cells that compare
    // equal; ties keep their row order and would need their own list.
    std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(Sorted(c.cells, false), descending) << c.cells[0];
  }
}

TEST(ReportListRules, MixedColumnIsAStrictOrder) {
  // Every pair of a mixed column compares consistently, so the sort is well defined.
  const std::vector<std::string> cells = {"10", "a", "-1", "ff", "2", "", "1e3", "2026-01-01", "0x10", "B"};
  // The kind is taken once from the full column and passed to each comparison. Choosing it per
  // pair could compare "10" and "2" as numbers but "10" and "a" as text, which can form a cycle.
  const ColumnKind kind = ClassifyColumn(cells);
  EXPECT_EQ(kind, ColumnKind::Text);
  for (const auto& a : cells) {
    EXPECT_EQ(CompareCells(a, a, kind), 0);
    for (const auto& b : cells) {
      // Expects exact negation, so both directions must return the same magnitude, not just
      // opposite signs.
      EXPECT_EQ(CompareCells(a, b, kind), -CompareCells(b, a, kind)) << a << " " << b;
      for (const auto& c : cells) {
        if (CompareCells(a, b, kind) < 0 && CompareCells(b, c, kind) < 0) {
          EXPECT_LT(CompareCells(a, c, kind), 0) << a << " " << b << " " << c;
        }
      }
    }
  }
}

TEST(ReportListRules, EqualRowsKeepTheirOrder) {
  // "1", "1.0" and "1" are equal as numbers, so row 3 ("0") comes first and rows 0, 1, 2 follow
  // unchanged.
  EXPECT_EQ(SortedRowOrder({"1", "1.0", "1", "0"}, true), (std::vector<int>{3, 0, 1, 2}));
}

TEST(ReportListRules, CellReaders) {
  double v = 0;
  EXPECT_TRUE(ReadCellNumber("12.5%", v));
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_TRUE(ReadCellNumber(" -3", v));
  EXPECT_DOUBLE_EQ(v, -3);
  // A leading space is accepted above, but a trailing one, or one before the percent sign, makes
  // the cell text.
  for (const char* bad : {"12.5 %", "12a", "12 ", "nan", "inf", "0x1A", "%", ""}) EXPECT_FALSE(ReadCellNumber(bad, v)) << bad;
  long long s = 0, t = 0;
  EXPECT_TRUE(ReadCellDate("1970-01-02", s));
  EXPECT_EQ(s, 86400);
  EXPECT_TRUE(ReadCellDate("02.01.1970 00:00:10", s));
  EXPECT_EQ(s, 86410);
  // A time without a date counts seconds from midnight, here 45000.
  EXPECT_TRUE(ReadCellDate("12:30", t));
  EXPECT_EQ(t, 12 * 3600 + 30 * 60);
  for (const char* bad : {"2026-02-30", "31/04/2026", "2026-1-1x", "25:00", "12/2026", "hello"})
    EXPECT_FALSE(ReadCellDate(bad, s)) << bad;
}

TEST(ReportListRules, HeaderClicksAndEditKeys) {
  EXPECT_TRUE(HeaderClickAscending(2, -1, true));
  // Matching columns flip the direction; differing ones start ascending, with -1 standing for no
  // sorted column.
  EXPECT_FALSE(HeaderClickAscending(2, 2, true));
  EXPECT_TRUE(HeaderClickAscending(2, 2, false));
  EXPECT_TRUE(HeaderClickAscending(1, 2, true));

  struct Case {
    EditKey key;
    bool editing;
    int row, column;
    EditKeyAction action;
    int toRow, toColumn;
  };
  const Case cases[] = {
      {EditKey::Tab, true, 1, 2, EditKeyAction::CommitAndEdit, 1, 0},
      {EditKey::Tab, true, 1, 0, EditKeyAction::CommitAndEdit, 1, 1},
      {EditKey::Up, true, 0, 1, EditKeyAction::Default, -1, -1},
      {EditKey::Up, true, 2, 1, EditKeyAction::CommitAndEdit, 1, 1},
      {EditKey::Down, true, 3, 1, EditKeyAction::Default, -1, -1},
      {EditKey::Down, true, 2, 1, EditKeyAction::CommitAndEdit, 3, 1},
      {EditKey::Enter, true, 2, 1, EditKeyAction::Commit, -1, -1},
      {EditKey::Escape, true, 2, 1, EditKeyAction::Cancel, -1, -1},
      {EditKey::Space, true, 2, 1, EditKeyAction::Default, -1, -1},
      {EditKey::Space, false, -1, -1, EditKeyAction::Swallow, -1, -1},
      {EditKey::Tab, false, -1, -1, EditKeyAction::Default, -1, -1},
  };
  for (const Case& c : cases) {
    // The grid has 4 rows and 3 columns, so Tab in column 2 wraps to column 0 of the same row, and
    // Down in row 3 has nowhere to go.
    const EditKeyOutcome o = DecideEditKey(c.key, c.editing, c.row, c.column, 4, 3);
    EXPECT_EQ(o.action, c.action) << static_cast<int>(c.key) << " row " << c.row;
    // The target cell is compared only when the editor moves; the -1 values in the other cases go
    // unchecked.
    if (c.action == EditKeyAction::CommitAndEdit) {
      EXPECT_EQ(o.row, c.toRow);
      EXPECT_EQ(o.column, c.toColumn);
    }
  }
}

}  // namespace
}  // namespace controls
