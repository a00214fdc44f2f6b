#pragma once
// Rules of the report list apart from the widget: the column header text,
// the sort order of a column and what the keys do while a cell is edited.

#include <string>
#include <string_view>
#include <vector>

namespace controls {

enum class ColumnAlign { Left = 0, Center = 1, Right = 2 };

struct ColumnSpec {
  std::string title;
  int width = 100;
  ColumnAlign align = ColumnAlign::Left;
  friend bool operator==(const ColumnSpec&, const ColumnSpec&) = default;
};

// "title,width,align;title,width;..." with empty pieces dropped at both levels.
std::vector<ColumnSpec> ParseColumnSpec(std::string_view spec);

// How a whole column compares. Chosen once per sort so that the comparison
// is a strict weak order over all rows.
enum class ColumnKind { Number, Date, Text };

// A decimal real number with nothing after it but an optional "%".
bool ReadCellNumber(std::string_view text, double& value);
// Dates and times: "YYYY-MM-DD", "DD/MM/YYYY", "DD.MM.YYYY", each optionally
// followed by "HH:MM[:SS]" (after a blank, or "T" for the first form), or a
// time "HH:MM[:SS]" alone. seconds counts from 1970-01-01 00:00.
bool ReadCellDate(std::string_view text, long long& seconds);

// Number when every non-empty cell is a number, else Date when every one is
// a date, else Text; a column of empty cells is Text.
ColumnKind ClassifyColumn(const std::vector<std::string>& cells);
// <0, 0, >0. Empty cells come before every non-empty cell; text compares
// byte by byte, case-sensitively.
int CompareCells(std::string_view a, std::string_view b, ColumnKind kind);

// Row indexes in sorted order; rows that compare equal keep their order.
std::vector<int> SortedRowOrder(const std::vector<std::string>& cells, bool ascending);

// Direction of a sort started by a click on the header of column.
bool HeaderClickAscending(int column, int sortColumn, bool sortAscending);

enum class EditKey { Tab, Enter, Escape, Up, Down, Space, Other };
enum class EditKeyAction {
  Default,        // normal processing
  Commit,         // end the edit, keeping the text
  Cancel,         // end the edit, restoring the cell
  CommitAndEdit,  // end the edit, then edit (row, column)
  Swallow,        // drop the key
};
struct EditKeyOutcome {
  EditKeyAction action = EditKeyAction::Default;
  int row = -1;
  int column = -1;
};
EditKeyOutcome DecideEditKey(EditKey key, bool editing, int row, int column, int rowCount, int columnCount);

}  // namespace controls
