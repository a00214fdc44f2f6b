/*
 * Works out header columns, sort orders and edit-key results from plain values, keeping no state
 * between calls. SortedRowOrder classifies the whole column first and then compares cells by that
 * one kind, reading numbers and dates again for each comparison. The two cell readers return false
 * for text they cannot read to its end, and those refusals decide the kind.
 */
#include "controls/report_list_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "platform/text.h"

namespace controls {

namespace text = platform::text;

// Dropped empty parts shift the later ones: "Name,,2" gives width 2 and left alignment.
// "Name,80,2;Date" gives Name 80 wide and right-aligned, and Date with the defaults of 100 and
// left.
std::vector<ColumnSpec> ParseColumnSpec(std::string_view spec) {
  std::vector<ColumnSpec> columns;
  for (const std::string& piece : text::Split(spec, ';')) {
    if (piece.empty()) continue;
    std::vector<std::string> parts;
    for (std::string& part : text::Split(piece, ','))
      if (!part.empty()) parts.push_back(std::move(part));
    if (parts.empty()) continue;
    ColumnSpec c;
    c.title = parts[0];
    if (parts.size() > 1) c.width = text::ParseIntPrefix(parts[1]);
    if (parts.size() > 2) {
      const int a = text::ParseIntPrefix(parts[2]);
      c.align = a == 1 ? ColumnAlign::Center : a == 2 ? ColumnAlign::Right : ColumnAlign::Left;
    }
    columns.push_back(std::move(c));
  }
  return columns;
}

bool ReadCellNumber(std::string_view t, double& value) {
  t = text::TrimLeft(t, " \t");  // leading blanks are skipped, as atof does
  if (t.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(t[0]);
  // Only plain decimal notation: no blanks, no words such as "inf" or "nan".
  if (!(std::isdigit(first) || first == '-' || first == '+' || first == '.')) return false;
  // Keeps out hexadecimal forms such as "0x1F".
  if (t.find_first_of("xXpP") != std::string_view::npos) return false;
  size_t used = 0;
  const double v = text::ParseDoublePrefix(t, &used);
  if (used == 0) return false;
  const std::string_view rest = t.substr(used);
  // "12%" reads as 12, but "12 %" is refused.
  if (!rest.empty() && rest != "%") return false;
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

namespace {

// Reads exactly `digits` (min..max) decimal digits at pos.
bool ReadNumber(std::string_view t, size_t& pos, int minDigits, int maxDigits, int& out) {
  int n = 0, v = 0;
  // A longer run is left for the caller to trip over: with maxDigits 2, "123" gives 12 and pos
  // stops at the 3, where no separator matches.
  while (pos < t.size() && n < maxDigits && t[pos] >= '0' && t[pos] <= '9') {
    v = v * 10 + (t[pos] - '0');
    ++pos;
    ++n;
  }
  if (n < minDigits) return false;
  out = v;
  return true;
}

// The year starts in March here, so the leap day comes last, and 400-year eras have 146097 days
// each. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
// 719468 gives 0.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool ValidDate(int y, int m, int d) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return !(m == 2 && d == 29 && !leap);
}

// Hours may have one digit, minutes and seconds need two: "9:05" gives 32700. Text after the time
// is left for the caller, which compares pos with the length.
bool ReadTime(std::string_view t, size_t& pos, long long& seconds) {
  int h = 0, mi = 0, s = 0;
  if (!ReadNumber(t, pos, 1, 2, h) || pos >= t.size() || t[pos] != ':') return false;
  ++pos;
  if (!ReadNumber(t, pos, 2, 2, mi)) return false;
  if (pos < t.size() && t[pos] == ':') {
    ++pos;
    if (!ReadNumber(t, pos, 2, 2, s)) return false;
  }
  if (h > 23 || mi > 59 || s > 59) return false;
  seconds = h * 3600LL + mi * 60LL + s;
  return true;
}

}  // namespace

// The first run of digits and the character after it choose the form. A time alone counts from 0,
// so "10:30" gives 37800 and sorts as if on 1970-01-01.
bool ReadCellDate(std::string_view t, long long& seconds) {
  size_t pos = 0;
  int a = 0;
  long long timeOfDay = 0;
  if (!ReadNumber(t, pos, 1, 4, a)) return false;
  const size_t firstDigits = pos;
  if (pos < t.size() && t[pos] == ':') {  // a time alone
    pos = 0;
    if (!ReadTime(t, pos, timeOfDay) || pos != t.size()) return false;
    seconds = timeOfDay;
    return true;
  }
  int y = 0, m = 0, d = 0;
  bool isoForm = false;
  if (firstDigits == 4 && pos < t.size() && t[pos] == '-') {
    y = a;
    ++pos;
    if (!ReadNumber(t, pos, 1, 2, m) || pos >= t.size() || t[pos] != '-') return false;
    ++pos;
    if (!ReadNumber(t, pos, 1, 2, d)) return false;
    isoForm = true;
  } else if (firstDigits <= 2 && pos < t.size() && (t[pos] == '/' || t[pos] == '.')) {
    const char sep = t[pos];
    d = a;
    ++pos;
    if (!ReadNumber(t, pos, 1, 2, m) || pos >= t.size() || t[pos] != sep) return false;
    ++pos;
    if (!ReadNumber(t, pos, 4, 4, y)) return false;
  } else {
    return false;
  }
  if (!ValidDate(y, m, d)) return false;
  if (pos < t.size()) {
    if (!(t[pos] == ' ' || (isoForm && t[pos] == 'T'))) return false;
    ++pos;
    if (!ReadTime(t, pos, timeOfDay) || pos != t.size()) return false;
  }
  seconds = DaysFromCivil(y, m, d) * 86400LL + timeOfDay;
  return true;
}

// One cell that is neither settles it as text, and so does a mix: with "5" and "2024-01-01" each
// cell refutes one kind.
ColumnKind ClassifyColumn(const std::vector<std::string>& cells) {
  bool anyValue = false, allNumbers = true, allDates = true;
  for (const std::string& c : cells) {
    if (c.empty()) continue;
    anyValue = true;
    double v;
    long long s;
    if (allNumbers && !ReadCellNumber(c, v)) allNumbers = false;
    if (allDates && !ReadCellDate(c, s)) allDates = false;
    if (!allNumbers && !allDates) break;
  }
  if (!anyValue) return ColumnKind::Text;
  if (allNumbers) return ColumnKind::Number;
  if (allDates) return ColumnKind::Date;
  return ColumnKind::Text;
}

int CompareCells(std::string_view a, std::string_view b, ColumnKind kind) {
  if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
  switch (kind) {
    case ColumnKind::Number: {
      double x = 0, y = 0;
      // A cell that changed kind since classification sorts as text after the numbers.
      const bool nx = ReadCellNumber(a, x), ny = ReadCellNumber(b, y);
      if (nx && ny) return x < y ? -1 : (y < x ? 1 : 0);
      if (nx != ny) return nx ? -1 : 1;
      break;
    }
    case ColumnKind::Date: {
      long long x = 0, y = 0;
      const bool dx = ReadCellDate(a, x), dy = ReadCellDate(b, y);
      if (dx && dy) return x < y ? -1 : (y < x ? 1 : 0);
      if (dx != dy) return dx ? -1 : 1;
      break;
    }
    case ColumnKind::Text: break;
  }
  const int c = a.compare(b);  // std::string_view compares as unsigned bytes
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<int> SortedRowOrder(const std::vector<std::string>& cells, bool ascending) {
  std::vector<int> order(cells.size());
  std::iota(order.begin(), order.end(), 0);
  const ColumnKind kind = ClassifyColumn(cells);
  // Descending tests c > 0 instead of reversing the ascending result, so equal rows keep their
  // order both ways. Cells {"b", "", "a"} give {1, 2, 0} ascending and {0, 2, 1} descending.
  std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
    const int c = CompareCells(cells[l], cells[r], kind);
    return ascending ? c < 0 : c > 0;
  });
  return order;
}

// Ascending unless the column is already sorted that way; a sortColumn of -1 matches no header, so
// it gives ascending.
bool HeaderClickAscending(int column, int sortColumn, bool sortAscending) {
  return column != sortColumn || !sortAscending;
}

// Tab wraps within the row: from column 2 of 3, (2 + 1) % 3 goes to 0. Up in the first row and
// Down in the last return Default, so the edit stays open and the key takes its normal course.
EditKeyOutcome DecideEditKey(EditKey key, bool editing, int row, int column, int rowCount, int columnCount) {
  if (!editing) return {key == EditKey::Space ? EditKeyAction::Swallow : EditKeyAction::Default, -1, -1};
  switch (key) {
    case EditKey::Tab:
      return {EditKeyAction::CommitAndEdit, row, columnCount > 0 ? (column + 1) % columnCount : 0};
    case EditKey::Enter: return {EditKeyAction::Commit, -1, -1};
    case EditKey::Escape: return {EditKeyAction::Cancel, -1, -1};
    case EditKey::Up:
      if (row > 0) return {EditKeyAction::CommitAndEdit, row - 1, column};
      return {};
    case EditKey::Down:
      if (row < rowCount - 1) return {EditKeyAction::CommitAndEdit, row + 1, column};
      return {};
    case EditKey::Space:
    case EditKey::Other: return {};
  }
  return {};
}

}  // namespace controls
